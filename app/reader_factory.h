#pragma once

#include "app/reader_client.h"

#include <memory>

namespace lumeva {

// The reader client of this build: the PC/SC client when the tag library is
// built in, otherwise none (the reader list stays empty).
std::unique_ptr<ReaderClient> make_reader_client();

}  // namespace lumeva
