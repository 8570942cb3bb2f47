// SPDX-License-Identifier: GPL-3.0-or-later
// libcrypto and libpq come into the process at their first use, not at its
// start (each test runs in a process of its own under ctest).
#include "model/errors.h"
#include "register/register_db.h"
#include "register/tag_content.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace lumeva {
namespace {

bool _loaded(const char* library)
{
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

TEST(LoadedLibraries, LibcryptoAtTheFirstChecksumAndLibpqAtTheFirstPostgresRegister)
{
    if (_loaded(LUMEVA_LIBCRYPTO_LIBRARY) || _loaded(LUMEVA_LIBPQ_LIBRARY))
        GTEST_SKIP() << "loaded by an earlier test of this process";
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(_loaded(LUMEVA_LIBCRYPTO_LIBRARY));
    EXPECT_FALSE(_loaded(LUMEVA_LIBPQ_LIBRARY));

    // Port 1 refuses at once: the connection fails, the library is in.
    try {
        open_postgres_db("postgresql://nobody@127.0.0.1:1/none?connect_timeout=5");
        FAIL() << "opened";
    } catch (const LumevaError& e) {
        EXPECT_NE(std::string(e.what()).find("nicht erreichbar"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(_loaded(LUMEVA_LIBPQ_LIBRARY));
}

}  // namespace
}  // namespace lumeva
