// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/code_check.h"
#include "render/object_problem.h"

#include <QString>

#include <vector>

namespace lumeva {

// The panel's line under a code's content: empty when the code reads back (or
// was not checked), else what is wrong and what to do, e.g.
// "Nicht lesbar – breiter machen".
QString code_verdict_line(const CodeVerdict& verdict);

// One line per object that could not be drawn ("Bild 2 kann nicht gelesen
// werden: …"), one per other unreadable code ("Der Barcode „…“ ist so nicht
// lesbar (zu schmal).") and the tail ("Trotzdem exportieren?") on a line of its
// own; empty when every object draws and every code reads.
QString unreadable_codes_question(const std::vector<ObjectProblem>& problems, const std::vector<CodeVerdict>& verdicts,
                                  const QString& tail);

}  // namespace lumeva
