// Resource identifiers shared by the .rc file and the code.
#pragma once

#define IDI_TESSOREL 1
#define IDR_LOGO 101
