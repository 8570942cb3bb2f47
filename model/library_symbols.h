// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dlfcn.h>

namespace lumeva {

// Sets function to the symbol name of a library opened with dlopen; whether
// the library has it.
template <class F>
bool look_up_symbol(void* handle, const char* name, F& function)
{
    function = reinterpret_cast<F>(::dlsym(handle, name));
    return function != nullptr;
}

}  // namespace lumeva
