// GBK characters whose trail byte looks like a path or pipe separator: the
// texts that catch byte-wise scanning where character-wise scanning is needed.
#pragma once

#include "host/text.h"

// 運 (DF 5C) and 錦 (E5 5C): the trail byte is 0x5C, a backslash.
inline const Text yun = "\xDF\x5C";
inline const Text jin = "\xE5\x5C";
// 質 (D9 7C) and 觸 (D3 7C): the trail byte is 0x7C, a vertical bar.
inline const Text zhi = "\xD9\x7C";
inline const Text chu = "\xD3\x7C";
