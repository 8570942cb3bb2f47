// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/text_panel.h"

#include "app/entries.h"
#include "app/object_values.h"
#include "app/panel_parts.h"
#include "app/panel_words.h"
#include "app/rotation_row.h"
#include "render/combining_runs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>

namespace lumeva {

// Lays out the controls for a text object and shows that object's values in them. User actions
// leave as signals and nothing here changes the object; its state comes in through refill, which
// sets the controls from a LayoutObject and uses defaults for unset fields. The constructor builds
// the rows, connects them and ends with clear, which is itself a refill from a blank object. Each
// refill also decides anew whether the text box is locked, and whoever reads the text has to
// respect that lock.
TextPanel::TextPanel(const IconSource& icons, QWidget* parent, QWidget* text_box_holder) : QWidget(parent)
{
    // The rows start at 0, 52, 104, 156 and 208; the last one has 44 pixels left, which makes 252.
    setFixedSize(340, 252);
    // The text box is built on text_box_holder and not on this panel, so its geometry counts in
    // that widget and it takes no room from the rows below.
    text_box_ = new FreeTextBox(text_box_holder);
    text_box_->setObjectName("text_box");
    text_box_->setGeometry(0, 0, 340, 84);
    connect(text_box_, &FreeTextBox::key_released, this, &TextPanel::text_edited);
    connect(text_box_, &FreeTextBox::focus_lost, this, &TextPanel::text_left);

    const auto button = [&](QWidget* row, int x, const char* name, const QString& fallback, const QString& icon,
                            const QString& tooltip) {
        QPushButton* btn = panel_button(row, x, icons, fallback, icon, tooltip);
        btn->setObjectName(name);
        return btn;
    };
    QWidget* r1 = panel_row(this, 0);
    // Buttons made with an empty tooltip get theirs in refill, because the wording depends on the
    // object's state.
    font_family_ = button(r1, 0, "btn_font_family", "FF", "text_serif_toggle", {});
    bold_ = button(r1, 54, "btn_bold", "F", "bold", {});
    italic_ = button(r1, 108, "btn_italic", "I", "italic", {});
    underline_ = button(r1, 162, "btn_underline", "U", "underline", {});
    strike_ = button(r1, 216, "btn_strike", "S", "strikethrough", {});

    QWidget* r2 = panel_row(this, 52);
    // The step buttons need no member: nothing about them changes after construction, while refill
    // has to reach the others.
    auto* font_smaller = button(r2, 0, "btn_font_smaller", "-", "font_size_minus", tr("Schrift kleiner"));
    font_entry_ = panel_entry(r2, 48, "22");
    font_entry_->setObjectName("free_font_entry");
    font_entry_->setToolTip(tr("Schriftgröße"));
    auto* font_larger = button(r2, 108, "btn_font_larger", "+", "font_size_plus", tr("Schrift größer"));
    auto* gap_smaller = button(r2, 188, "btn_gap_smaller", "-", "text_zeile_minus", tr("Zeilenabstand kleiner"));
    gap_entry_ = panel_entry(r2, 236, "8");
    gap_entry_->setObjectName("free_gap_entry");
    gap_entry_->setToolTip(tr("Zeilenabstand"));
    auto* gap_larger = button(r2, 296, "btn_gap_larger", "+", "text_zeile_plus", tr("Zeilenabstand größer"));

    QWidget* r3 = panel_row(this, 104);
    colour_ = button(r3, 0, "btn_text_color", "TC", "text_black", {});
    background_ = button(r3, 48, "btn_text_background", "BG", "fill_black", {});
    align_left_ = button(r3, 200, "btn_align_left", "L", "align_left", {});
    align_center_ = button(r3, 248, "btn_align_center", "M", "align_center", {});
    align_right_ = button(r3, 296, "btn_align_right", "R", "align_right", {});

    // The fixed box: on or off, what its lines do when they do not fit, and
    // where they sit between its top and bottom (below the alignment buttons).
    QWidget* r4 = panel_row(this, 156);
    box_ = new QCheckBox(tr("Feste Box"), r4);
    box_->setObjectName("box_check");
    box_->setGeometry(0, 0, 96, 44);
    box_->setToolTip(tr("Der Text bleibt in einer Box fester Größe; die Ecken ändern dann die Box, nicht die Schrift"));
    fit_ = new QComboBox(r4);
    fit_->setObjectName("fit_choice");
    fit_->setGeometry(96, 6, 100, 32);
    // Each entry carries its TextFit value as item data, which both the signal and refill use. The
    // entries can therefore be reordered without touching either.
    fit_->addItem(tr("Überlaufen"), static_cast<int>(TextFit::none));
    fit_->addItem(tr("Verkleinern"), static_cast<int>(TextFit::shrink));
    fit_->addItem(tr("Umbrechen"), static_cast<int>(TextFit::wrap));
    fit_->setToolTip(tr("Was der Text tut, wenn er nicht in die Box passt"));
    open_as_plain_list(fit_);
    valign_top_ = button(r4, 200, "btn_valign_top", "O", "valign_top", {});
    valign_middle_ = button(r4, 248, "btn_valign_middle", "M", "valign_middle", {});
    valign_bottom_ = button(r4, 296, "btn_valign_bottom", "U", "valign_bottom", {});

    rotation_ = new RotationRow(icons, "free", this);
    rotation_->move(0, 208);

    connect(font_family_, &QPushButton::clicked, this, &TextPanel::font_family_toggled);
    connect(bold_, &QPushButton::clicked, this, &TextPanel::bold_toggled);
    connect(italic_, &QPushButton::clicked, this, &TextPanel::italic_toggled);
    connect(underline_, &QPushButton::clicked, this, &TextPanel::underline_toggled);
    connect(strike_, &QPushButton::clicked, this, &TextPanel::strike_toggled);
    // The signal carries the step, not the new size; the receiver adds it to the object's own
    // value.
    connect(font_smaller, &QPushButton::clicked, this, [this] { emit font_size_stepped(-1); });
    connect(font_larger, &QPushButton::clicked, this, [this] { emit font_size_stepped(1); });
    // Sent without a number: the receiver fetches the typed text through font_size_text(). The
    // line spacing entry works the same way.
    connect(font_entry_, &NumberEntry::apply_requested, this, &TextPanel::font_size_entered);
    connect(gap_smaller, &QPushButton::clicked, this, [this] { emit line_spacing_stepped(-1); });
    connect(gap_larger, &QPushButton::clicked, this, [this] { emit line_spacing_stepped(1); });
    connect(gap_entry_, &NumberEntry::apply_requested, this, &TextPanel::line_spacing_entered);
    connect(colour_, &QPushButton::clicked, this, &TextPanel::colour_toggled);
    connect(background_, &QPushButton::clicked, this, &TextPanel::background_toggled);
    connect(align_left_, &QPushButton::clicked, this, [this] { emit align_chosen(TextAlign::left); });
    connect(align_center_, &QPushButton::clicked, this, [this] { emit align_chosen(TextAlign::center); });
    connect(align_right_, &QPushButton::clicked, this, [this] { emit align_chosen(TextAlign::right); });
    // clicked comes from user actions and not from setChecked, so showing an object does not send
    // box_toggled.
    connect(box_, &QCheckBox::clicked, this, &TextPanel::box_toggled);
    // activated comes only when the user picks an entry, even the one already shown; setting the
    // index in refill does not cause it.
    connect(fit_, &QComboBox::activated, this,
            [this](int index) { emit fit_chosen(static_cast<TextFit>(fit_->itemData(index).toInt())); });
    connect(valign_top_, &QPushButton::clicked, this, [this] { emit valign_chosen(TextValign::top); });
    connect(valign_middle_, &QPushButton::clicked, this, [this] { emit valign_chosen(TextValign::middle); });
    connect(valign_bottom_, &QPushButton::clicked, this, [this] { emit valign_chosen(TextValign::bottom); });
    // Must stay last, since refill touches nearly all the controls made above.
    clear();
}

namespace {

// The toolkit's text box lays out a long line and a long run of combining marks
// in time that grows with the square of their length: a hostile file's text would
// hold the window for minutes. Real texts stay far below these bounds.
constexpr std::size_t MAX_EDITED_LINE_BYTES = 20'000;

// Says whether the text must be kept out of the text box. The limit holds for a single line, so a
// much longer text passes if its line breaks come often enough.
bool _too_unwieldy_to_edit(const std::string& text)
{
    std::size_t line = 0;
    for (const char c : text) {
        // Counts bytes, not characters, and starts again at each line break. A line of 20,000
        // bytes passes and one of 20,001 does not; in UTF-8, 10,000 letters "ä" already make
        // 20,000.
        line = c == '\n' ? 0 : line + 1;
        if (line > MAX_EDITED_LINE_BYTES) return true;
    }
    // A result here means there was a run of combining marks to cut. The cut text itself is not
    // used.
    return cut_combining_runs(text).has_value();
}

}  // namespace

// Brings the whole panel into line with the object, whatever it showed before. It can run at any
// time, also right after an edit that changed nothing, to undo what the user sees.
void TextPanel::refill(const LayoutObject& obj)
{
    // The conditional gives a temporary copy, which the reference keeps alive to the end of the
    // method. A missing text counts as empty.
    const std::string& text = obj.text ? *obj.text : std::string();
    text_locked_ = _too_unwieldy_to_edit(text);
    // Set on each refill, so that the box can be typed in again once a shorter text is shown.
    text_box_->setReadOnly(text_locked_);
    if (text_locked_) {
        // The long text never reaches the box; only what an earlier object left there is removed,
        // so that the placeholder becomes visible.
        if (!text_box_->document()->isEmpty()) text_box_->clear();
        text_box_->setPlaceholderText(
            tr("Dieser Text ist zu lang zum Bearbeiten (%1 Byte); er bleibt, wie er ist.").arg(QString::number(text.size())));
    } else {
        // Only a locked text sets a placeholder, so one that is still there is out of date. It has
        // to go, or an empty text would show the note.
        if (!text_box_->placeholderText().isEmpty()) text_box_->setPlaceholderText({});
        show_text(text_box_, QString::fromStdString(text));
    }
    show_text(font_entry_, QString::number(font_size_of(obj)));
    show_text(gap_entry_, QString::number(line_spacing_of(obj)));
    rotation_->refill(obj);

    const FontFamily family = obj.font_family.value_or(FontFamily::sans);
    font_family_->setToolTip(cycle_tooltip(
        tr("Schriftart wechseln"), family == FontFamily::serif ? tr("mit Serifen") : tr("ohne Serifen")));
    // An unset flag counts as off: the button is flat and its tooltip is worded for that state.
    const auto mark = [](QPushButton* btn, const QString& action, const std::optional<bool>& flag) {
        const bool on = flag.value_or(false);
        set_button_relief(btn, on ? "sunken" : "flat");
        btn->setToolTip(toggle_tooltip(action, on));
    };
    mark(bold_, tr("Fett"), obj.bold);
    mark(italic_, tr("Kursiv"), obj.italic);
    mark(underline_, tr("Unterstrichen"), obj.underline);
    mark(strike_, tr("Durchgestrichen"), obj.strike);
    colour_->setToolTip(cycle_tooltip(tr("Textfarbe wechseln"), colour_word(obj.text_color)));
    // A missing background is worded as transparent.
    background_->setToolTip(cycle_tooltip(tr("Hintergrund wechseln"), colour_word(obj.background, Colour::transparent)));
    // A missing alignment shows as left, so exactly one of the three buttons is sunken for any of
    // these values.
    const TextAlign align = obj.align.value_or(TextAlign::left);
    // The chosen alignment is sunken, as the vertical one below.
    const auto choose = [](QPushButton* btn, const QString& action, bool on) {
        set_button_relief(btn, on ? "sunken" : "flat");
        btn->setToolTip(toggle_tooltip(action, on));
    };
    choose(align_left_, tr("Linksbündig"), align == TextAlign::left);
    choose(align_center_, tr("Zentriert"), align == TextAlign::center);
    choose(align_right_, tr("Rechtsbündig"), align == TextAlign::right);

    // The fit and the vertical alignment matter only with a box; they keep
    // their values while it is off.
    const bool boxed = obj.box_width && obj.box_height;
    {
        // Keeps the box's signals in while it is set from the object; they flow again at the
        // closing brace.
        const QSignalBlocker quiet(box_);
        box_->setChecked(boxed);
    }
    {
        const QSignalBlocker quiet(fit_);
        // Looks the entry up by its stored value, not by its position. A missing fit shows as
        // TextFit::none, the first entry.
        fit_->setCurrentIndex(fit_->findData(static_cast<int>(obj.fit.value_or(TextFit::none))));
    }
    fit_->setEnabled(boxed);
    const TextValign valign = obj.valign.value_or(TextValign::top);
    // Without a box the three buttons are disabled and flat, yet the tooltip still tells the
    // stored choice. With valign middle and no box, the middle button is flat but its tooltip is
    // worded as on; with a box it is sunken as well.
    const auto place = [boxed](QPushButton* btn, const QString& action, bool on) {
        btn->setEnabled(boxed);
        set_button_relief(btn, boxed && on ? "sunken" : "flat");
        btn->setToolTip(toggle_tooltip(action, on));
    };
    place(valign_top_, tr("Oben in der Box"), valign == TextValign::top);
    place(valign_middle_, tr("Mittig in der Box"), valign == TextValign::middle);
    place(valign_bottom_, tr("Unten in der Box"), valign == TextValign::bottom);
}

// Shows the panel as it is with no object selected.
void TextPanel::clear()
{
    LayoutObject none;
    // Going through refill also lifts a lock and resets buttons and tooltips. It has to come
    // before the two clear calls, because it fills the rotation row again.
    refill(none);
    text_box_->clear();
    rotation_->clear();
}

// While the text is locked this gives the empty box, not the object's text. Callers must ask
// text_locked() first, or they would overwrite the long text with nothing.
QString TextPanel::text() const
{
    return text_box_->toPlainText();
}

// The text as typed, not yet checked to be a number; the caller parses it and refills the panel if
// it is none.
QString TextPanel::font_size_text() const
{
    return font_entry_->text();
}

// Unchecked like the font size, and parsed by the caller in the same way.
QString TextPanel::line_spacing_text() const
{
    return gap_entry_->text();
}

}  // namespace lumeva
