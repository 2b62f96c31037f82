// The program's own texts and window classes, which the window tests look for.
#pragma once

#include "ui/texts.h"
