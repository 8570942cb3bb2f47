// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/code_verdict_text.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace lumeva {

// Puts the results of the code check into words for the user, for one code and for a whole layout.
// The first function maps a status to a fixed, translated text, while the second takes its wording
// from the problem messages and from unreadable_message, so a changed text in one does not reach
// the other. Neither keeps state, and both use an empty string for "nothing to tell".
QString code_verdict_line(const CodeVerdict& verdict)
{
    switch (verdict.status) {
    case CodeStatus::READABLE:
    case CodeStatus::NOT_CHECKED:
        return {};
    case CodeStatus::TOO_NARROW:
        return QCoreApplication::translate("lumeva::CodeVerdict", "Nicht lesbar – breiter machen");
    case CodeStatus::COVERED:
        return QCoreApplication::translate("lumeva::CodeVerdict", "Nicht lesbar – verdeckt");
    case CodeStatus::CUT_OFF:
        return QCoreApplication::translate("lumeva::CodeVerdict", "Nicht lesbar – ragt über den Rand");
    case CodeStatus::NOT_DRAWN:
        return QCoreApplication::translate("lumeva::CodeVerdict", "Nicht lesbar – kein Code gezeichnet");
    case CodeStatus::FIELDS:
        return QCoreApplication::translate("lumeva::CodeVerdict", "Enthält Felder – wird je Zeile geprüft");
    case CodeStatus::QUIET_ZONE:
        return QCoreApplication::translate("lumeva::CodeVerdict", "Nicht lesbar – Rand um den Code freihalten");
    case CodeStatus::UNDECODABLE:
        return QCoreApplication::translate("lumeva::CodeVerdict", "Nicht lesbar – der Decoder liest ihn nicht");
    case CodeStatus::INVISIBLE:
        return QCoreApplication::translate("lumeva::CodeVerdict", "Unsichtbar – Hintergrund schwarz wählen");
    case CodeStatus::WRONG_CHECK_DIGIT:
        // The content is put in after the translation, so a translated text can place %1 where its
        // grammar needs it.
        return QCoreApplication::translate("lumeva::CodeVerdict", "Prüfziffer falsch, richtig: %1")
            .arg(QString::fromStdString(verdict.right_content));
    }
    // Reached only by a value none of the cases names; with no default label, compilers can warn
    // when a new status is missing above.
    return {};
}

QString unreadable_codes_question(const std::vector<ObjectProblem>& problems, const std::vector<CodeVerdict>& verdicts,
                                  const QString& tail)
{
    QStringList lines;
    for (const ObjectProblem& problem : problems) lines << QString::fromStdString(problem.message);
    // Matches by id: with a problem for "a" and unreadable verdicts for "a" and "b", the result is
    // the problem's line, b's line and the tail.
    const auto failed = [&](const CodeVerdict& verdict) {
        return std::any_of(problems.begin(), problems.end(), [&](const ObjectProblem& p) { return p.id == verdict.id; });
    };
    // A code that could not be drawn is named once, with its reason.
    for (const CodeVerdict& verdict : verdicts)
        if (verdict.unreadable() && !failed(verdict)) lines << QString::fromStdString(unreadable_message(verdict));
    // Tested before the tail goes in, since the tail alone would already make a question.
    if (lines.empty()) return {};
    lines << tail;
    return lines.join('\n');
}

}  // namespace lumeva
