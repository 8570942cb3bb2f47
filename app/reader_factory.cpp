/*
 * Returns a null reader client, so callers must check the pointer.
 */
#include "app/reader_factory.h"

namespace lumeva {

std::unique_ptr<ReaderClient> make_reader_client()
{
    return nullptr;
}

}  // namespace lumeva
