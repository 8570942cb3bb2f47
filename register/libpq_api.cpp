// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/libpq_api.h"

#include "model/library_symbols.h"

#include <dlfcn.h>

#include <optional>

namespace lumeva {

namespace {

// Loads the libpq library at run time and fills a table of its functions. The first call of
// libpq_api runs the loader, and later calls return the same table. A failure is kept too: once
// loading has failed, each later call gives nullptr without another try.
std::optional<PqApi> _load()
{
    void* handle = ::dlopen(LUMEVA_LIBPQ_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    // Kept loaded for the program's life: connections may stay open until its end.
    PqApi api{};
    const bool all = look_up_symbol(handle, "PQconnectdb", api.connectdb) && look_up_symbol(handle, "PQstatus", api.status) &&
                     look_up_symbol(handle, "PQerrorMessage", api.error_message) &&
                     look_up_symbol(handle, "PQfinish", api.finish) &&
                     look_up_symbol(handle, "PQsetNoticeProcessor", api.set_notice_processor) &&
                     look_up_symbol(handle, "PQexecParams", api.exec_params) && look_up_symbol(handle, "PQexec", api.exec) &&
                     look_up_symbol(handle, "PQresultStatus", api.result_status) &&
                     look_up_symbol(handle, "PQresultErrorMessage", api.result_error_message) &&
                     look_up_symbol(handle, "PQresultErrorField", api.result_error_field) &&
                     look_up_symbol(handle, "PQclear", api.clear) && look_up_symbol(handle, "PQntuples", api.ntuples) &&
                     look_up_symbol(handle, "PQnfields", api.nfields) && look_up_symbol(handle, "PQgetisnull", api.getisnull) &&
                     look_up_symbol(handle, "PQgetvalue", api.getvalue) && look_up_symbol(handle, "PQgetlength", api.getlength);
    // All or nothing, so that whoever gets the table may call each pointer in it without a check
    // of its own.
    if (!all) return std::nullopt;
    return api;
}

}  // namespace

const PqApi* libpq_api()
{
    // A function-local static is initialised once even when several threads arrive together; the
    // returned pointer refers to it and must not be freed.
    static const std::optional<PqApi> api = _load();
    return api ? &*api : nullptr;
}

const char* libpq_library_name()
{
    return LUMEVA_LIBPQ_LIBRARY;
}

}  // namespace lumeva
