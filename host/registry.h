// Text values read from the registry.
#pragma once

#include "host/text.h"

// The registry roots a value is read from.
enum class RegistryRoot { classes_root, local_machine, current_user, users };

// path splits at its last backslash into key and value name. REG_SZ gives its
// text, REG_EXPAND_SZ its expanded text; anything else (missing key or value,
// another type, a failed read) gives empty text.
Text read_registry_text(RegistryRoot root, const Text& path);
