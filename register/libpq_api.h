// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <libpq-fe.h>

namespace lumeva {

// The libpq functions the PostgreSQL register calls, looked up when the first
// register in PostgreSQL opens, so that the programs start without mapping
// libpq and the twenty libraries it needs.
struct PqApi {
    decltype(&PQconnectdb) connectdb;
    decltype(&PQstatus) status;
    decltype(&PQerrorMessage) error_message;
    decltype(&PQfinish) finish;
    decltype(&PQsetNoticeProcessor) set_notice_processor;
    decltype(&PQexecParams) exec_params;
    decltype(&PQexec) exec;
    decltype(&PQresultStatus) result_status;
    decltype(&PQresultErrorMessage) result_error_message;
    decltype(&PQresultErrorField) result_error_field;
    decltype(&PQclear) clear;
    decltype(&PQntuples) ntuples;
    decltype(&PQnfields) nfields;
    decltype(&PQgetisnull) getisnull;
    decltype(&PQgetvalue) getvalue;
    decltype(&PQgetlength) getlength;
};

// The functions, or nullptr when the library cannot be loaded or lacks one.
const PqApi* libpq_api();

// The file name of the library that is loaded.
const char* libpq_library_name();

}  // namespace lumeva
