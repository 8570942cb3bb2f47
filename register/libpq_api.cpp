// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/libpq_api.h"

#include <dlfcn.h>

#include <optional>

namespace lumeva {

namespace {

template <class F>
bool _look_up(void* handle, const char* name, F& function)
{
    function = reinterpret_cast<F>(::dlsym(handle, name));
    return function != nullptr;
}

std::optional<PqApi> _load()
{
    void* handle = ::dlopen(LUMEVA_LIBPQ_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    // Kept loaded for the program's life: connections may stay open until its end.
    PqApi api{};
    const bool all = _look_up(handle, "PQconnectdb", api.connectdb) && _look_up(handle, "PQstatus", api.status) &&
                     _look_up(handle, "PQerrorMessage", api.error_message) &&
                     _look_up(handle, "PQfinish", api.finish) &&
                     _look_up(handle, "PQsetNoticeProcessor", api.set_notice_processor) &&
                     _look_up(handle, "PQexecParams", api.exec_params) && _look_up(handle, "PQexec", api.exec) &&
                     _look_up(handle, "PQresultStatus", api.result_status) &&
                     _look_up(handle, "PQresultErrorMessage", api.result_error_message) &&
                     _look_up(handle, "PQresultErrorField", api.result_error_field) &&
                     _look_up(handle, "PQclear", api.clear) && _look_up(handle, "PQntuples", api.ntuples) &&
                     _look_up(handle, "PQnfields", api.nfields) && _look_up(handle, "PQgetisnull", api.getisnull) &&
                     _look_up(handle, "PQgetvalue", api.getvalue) && _look_up(handle, "PQgetlength", api.getlength);
    if (!all) return std::nullopt;
    return api;
}

}  // namespace

const PqApi* libpq_api()
{
    static const std::optional<PqApi> api = _load();
    return api ? &*api : nullptr;
}

const char* libpq_library_name()
{
    return LUMEVA_LIBPQ_LIBRARY;
}

}  // namespace lumeva
