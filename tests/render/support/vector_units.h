// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/vector_unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lumeva::test {

// Runs the body once for every vector unit this machine has and restores the cap.
inline void for_each_vector_unit(const std::function<void()>& body)
{
    const VectorUnit before = limit_vector_unit(VectorUnit::baseline);
    for (const VectorUnit unit : {VectorUnit::baseline, VectorUnit::avx2}) {
        if (unit > detected_vector_unit()) break;
        limit_vector_unit(unit);
        SCOPED_TRACE("vector unit " + std::to_string(static_cast<int>(unit)));
        body();
    }
    limit_vector_unit(before);
}

}  // namespace lumeva::test
