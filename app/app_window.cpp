// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_parts.h"
#include "app/app.h"
#include "app/history_view.h"
#include "app/layout_templates.h"
#include "app/recent_files.h"

#include "edit/commands.h"

#include "app/icons.h"
#include "app/canvas_interaction.h"
#include "app/panel_switcher.h"
#include "app/preview_canvas.h"
#include "app/series_run.h"
#include "app/series_dialog.h"
#include "app/series_precheck.h"
#include "app/settings.h"
#include "app/title_badge.h"
#include "app/window_style.h"
#include "tag/pcsc_lite_api.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>


namespace lumeva {

namespace {

// A section of the main column: full width, 14 px left and right.
QWidget* _section(QVBoxLayout* column, int above, int below)
{
    // Made without a parent; addWidget below hands it to the widget that owns the column. The
    // builders cast section->layout() back to QVBoxLayout, so the layout type here must stay the
    // same.
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(14, above, 14, below);
    layout->setSpacing(0);
    column->addWidget(section);
    return section;
}

// A centred row of buttons; each button gets `around` pixels on its left and right.
QHBoxLayout* _centred_row(QVBoxLayout* parent)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // This is the left half of the centring. The caller adds the matching stretch after its last
    // button; without it the row would sit at the right edge.
    row->addStretch(1);
    parent->addLayout(row);
    return row;
}

void _add_spaced(QHBoxLayout* row, QWidget* w, int left, int right, int above, int below)
{
    // The cell's margins let the two sides of a widget differ, which one spacing value for the row
    // could not. As the row's own spacing is 0, the gap between neighbours is the sum of their
    // margins: 4 right and 4 left give 8 pixels.
    auto* cell = new QVBoxLayout;
    cell->setContentsMargins(left, above, right, below);
    cell->addWidget(w, 0, Qt::AlignCenter);
    row->addLayout(cell);
}

// The logo: opens the shop page on a click with the primary button.
class LogoLabel : public QLabel {
public:
    LogoLabel(std::function<void()> on_click, QWidget* parent) : QLabel(parent), on_click_(std::move(on_click)) {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Acts on the press, not the release, and an empty callback is allowed.
        if (e->button() == Qt::LeftButton && on_click_) on_click_();
    }

private:
    std::function<void()> on_click_;
};

}  // namespace

// The order of the set-up matters. The settings come first because the recent files and the view
// settings read them; _read_view_settings makes preview_, which create_ui needs for the view row
// and the canvas; the listeners that use buttons or the title follow the controls. Several options
// are moved into members on the way, so an option must not be read again after its move.
App::App(AppOptions options)
    : facilities_(options.facilities),
      base_dir_(std::move(options.base_dir)),
      dialogs_(options.dialogs ? std::move(options.dialogs) : std::make_shared<QtDialogs>()),
      open_url_(options.open_url ? std::move(options.open_url)
                                 : [](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    setStyleSheet(window_style_sheet());
    resize(430, 800);
    setAcceptDrops(true);
    // A height of 1 lets the window become shorter than its content, which main_canvas then
    // scrolls. _fit_preview_area sets the minimum width anew for the current zoom.
    setMinimumSize(430, 1);
    // Clicks never move the focus (as on buttons); the window takes it only
    // when a command gives it.
    setFocusPolicy(Qt::NoFocus);

    series_pcsc_api_ = std::move(options.series_pcsc_api);
    // A copy, like pcsc_sleeper_ below, because the reader client takes the option itself by move.
    // Both copies have to be made before that.
    series_sleeper_ = options.pcsc_sleeper;
    // Holds a factory, not an API object: the client below gets its own instance by calling it.
    // Without one in the options, the factory makes the pcsc-lite API.
    pcsc_api_ = options.pcsc_api ? std::move(options.pcsc_api)
                                      : std::function<std::unique_ptr<PcscApi>()>([] { return make_pcsc_lite_api(); });
    pcsc_sleeper_ = options.pcsc_sleeper;
    // The polling client's progress messages are not shown.
    pcsc_ = std::make_unique<PcscClient>([](const std::string&) {}, pcsc_api_(), std::move(options.pcsc_sleeper));
    camera_scanner_ = std::make_unique<CameraScanner>(this, preferred_camera_index_, options.cameras,
                                                      std::move(options.camera_chooser));
    camera_scanner_->set_libraries(facilities_.camera, facilities_.barcode_decoder);
    // An empty path selects the platform's usual settings store for the user; a given path is read
    // and written as an INI file.
    settings_ = options.settings_file.isEmpty()
                    ? std::make_unique<QSettings>(QStringLiteral("Orvanto"), QStringLiteral("Lumeva"))
                    : std::make_unique<QSettings>(options.settings_file, QSettings::IniFormat);
    // Works on the same settings object by reference, so settings_ has to exist first.
    recent_ = std::make_unique<RecentFiles>(*settings_);
    _build_panels_when_needed();
    // Must run before create_ui: the view row reads the zoom and tag view from preview_, and the
    // canvas interaction takes a reference to it.
    _read_view_settings();
    create_ui();
    // After the panels have switched: a selection's problem line goes under its
    // panel. A change of the layout gets it, and the verdict, from the preview
    // once it has composed.
    connect(&events_, &DocumentEvents::changed, this, [this](const ChangeReport& report) { _on_document_changed(report); });
    // No pointer is kept, since the window owns it as its parent. It needs the undo and redo
    // buttons, so it comes after create_ui.
    new HistoryView(events_, btn_undo, btn_redo, this);
    connect(&events_, &DocumentEvents::changed, this, [this](const ChangeReport& report) {
        if (report.selection || report.layout) _enable_distribute();
    });
    // No change has been reported yet, so the first state of the distribute buttons is set by
    // hand. The title gets the same treatment below.
    _enable_distribute();
    // The title names the open file: it changes with new, load and save.
    connect(&events_, &DocumentEvents::changed, this, [this](const ChangeReport& report) {
        if (report.layout) _update_title();
    });
    // Saving has its own signal, and the listener above reacts to layout changes alone, so the
    // title needs this second connection.
    connect(&events_, &DocumentEvents::saved, this, [this] { _update_title(); });
    _update_title();
    refresh();
    run_guarded([this] { preview_->show_on(preview_canvas); });
    if (panel_switcher_) panel_switcher_->show_selected();
    poll_timer_ = options.poll_timer ? std::move(options.poll_timer) : qt_delayed_call(this);
    // Schedules the first poll and nothing more. Without poll_readers the timer is still set up,
    // but no call is queued here.
    if (options.poll_readers) poll_timer_(READER_POLL_FIRST_MS, [this] { refresh_readers_periodic(); });
    // On the application object the filter sees the events of all its widgets, not just this
    // window's. It goes in last, when the members are set up, and the destructor takes it out
    // again.
    qApp->installEventFilter(this);
}

App::~App()
{
    // The send's worker uses the reader client until it ends (a few seconds at most).
    _join_send_worker();
    // Follows the join above, so no send worker is still running when the series ends.
    _end_series_at_once();
    // Taken out before the controls are deleted, so the events of their deletion do not run
    // through this window's filter.
    qApp->removeEventFilter(this);
    // The controls go first, while the layout they may still write to exists;
    // nothing they report on the way is applied.
    PanelContext::Switching switching(panels_);
    main_canvas->removeEventFilter(this);
    main_content->removeEventFilter(this);
    // takeCentralWidget gives up the window's ownership, so the delete is needed. It removes
    // main_canvas with main_content and the controls inside, while the switching guard above is
    // still in scope.
    delete takeCentralWidget();
}

// Builds one scrolling column: main_canvas holds main_content, whose layout takes the sections.
// The order of the _build calls is the order on the screen from top to bottom.
void App::create_ui()
{
    resize(430, 800);
    setMinimumSize(430, 1);

    main_canvas = new QScrollArea(this);
    main_canvas->setObjectName("main_canvas");
    main_canvas->setFrameShape(QFrame::NoFrame);
    main_canvas->setFocusPolicy(Qt::NoFocus);
    // Lets the scroll area fit the content to its viewport; otherwise the content would keep its
    // own size when the window is resized.
    main_canvas->setWidgetResizable(true);
    main_canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content is as wide as the window, the scroll bar over its right margin:
    // it never scrolls sideways (a focused entry near the bar would pull it).
    QScrollBar* sideways = main_canvas->horizontalScrollBar();
    // Hiding the bar does not stop its value from changing, so a shift is undone at once. The
    // setValue call enters this handler again with 0, and the test ends it there.
    connect(sideways, &QScrollBar::valueChanged, this, [sideways](int value) {
        if (value != 0) sideways->setValue(0);
    });
    // The built-in bar is not drawn and takes no room, but its range and value still move the
    // content, so the step set below counts.
    main_canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    main_canvas->verticalScrollBar()->setSingleStep(SCROLL_UNIT);
    setCentralWidget(main_canvas);

    main_content = new QWidget;
    main_content->setObjectName("main_content");
    main_content->setAutoFillBackground(true);
    // palette() gives a read-only reference; the colour is changed on a copy, which must be set
    // back to take effect.
    QPalette pal = main_content->palette();
    pal.setColor(QPalette::Window, Qt::white);
    main_content->setPalette(pal);
    // Inside the window before its controls are made, so each of them is
    // styled once, under the window's style sheet.
    main_canvas->setWidget(main_content);
    auto* column = new QVBoxLayout(main_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Ties the content's minimum and maximum size to the layout, so sections are not squeezed
    // below their size hints when the window is short; the surplus is scrolled.
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);

    _build_header(column);
    _build_reader_row(column);
    _build_toolbar(column);
    _build_preview(column);
    _build_action_card(column);
    _place_editor_area(column);
    // Takes up spare height in a tall window, so the sections stay together at the top.
    column->addStretch(1);
    // Holds the content at the window's width (see the main canvas's resize).
    content_width_ = new QWidget(main_content);
    content_width_->setObjectName("content_width");
    // With no height it is never seen, yet its width still counts in the column's layout.
    content_width_->setFixedHeight(0);
    column->addWidget(content_width_);

    // Installed once the column is complete, including content_width_. The destructor removes both
    // filters before it deletes the widgets.
    main_canvas->installEventFilter(this);
    main_content->installEventFilter(this);
}

void App::_build_header(QVBoxLayout* column)
{
    auto* header = _section(column, 6, 6);
    // The cast holds because _section gives its widget a QVBoxLayout; the other builders rely on
    // this too.
    auto* layout = static_cast<QVBoxLayout*>(header->layout());
    const auto logo = load_logo_image(icon_dir() / LOGO_FILE, LOGO_HEIGHT, facilities_.svg);
    // Without an image, the label and the gap below it are left out and the title badge stands
    // alone.
    if (logo) {
        // Goes through open_url_, so a handler passed in the options replaces the desktop's
        // browser here as well.
        logo_label = new LogoLabel([this] { open_url_(QUrl(QString::fromUtf8(SHOP_URL))); }, header);
        logo_label->setObjectName("logo_label");
        logo_label->setPixmap(QPixmap::fromImage(*logo));
        // Exactly the size of the image, so a click beside the logo does not open the page.
        logo_label->setFixedSize(logo->size());
        logo_label->setCursor(Qt::PointingHandCursor);
        layout->addWidget(logo_label, 0, Qt::AlignHCenter);
        layout->addSpacing(10);
    }
    auto* badge = new TitleBadge(header);
    badge->setObjectName("title_badge");
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
}

// The row is fixed at 280 pixels: the button keeps its width, 4 pixels go to the gap, and the
// combo box stretches over the rest. The progress bar below has the same width and lines up with
// it.
void App::_build_reader_row(QVBoxLayout* column)
{
    auto* section = _section(column, 0, 4);
    auto* row = new QWidget(section);
    row->setFixedSize(280, 40);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    reader_combo = new QComboBox(row);
    // Just the combo box is listed here, whereas the toolbar, preview and action card list their
    // whole section: this section also holds the progress bar.
    locked_while_writing_.push_back(reader_combo);
    reader_combo->setObjectName("reader_combo");
    reader_combo->setToolTip(tr("Lesegerät"));
    reader_combo->setEditable(false);
    reader_combo->setMinimumContentsLength(34);
    // The width hint comes from the 34 characters set above, not from the longest entry, so a long
    // reader name does not widen the box.
    reader_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    reader_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    reader_combo->setMinimumWidth(0);
    open_as_plain_list(reader_combo);
    layout->addWidget(reader_combo, 1);
    layout->addSpacing(4);
    btn_send_top = make_icon_button(row, "SEND", [this] { send_picksmart_ui(); });
    apply_button_icon(btn_send_top, "send", QString("SEND"));
    btn_send_top->setObjectName("btn_send_top");
    btn_send_top->setToolTip(tr("Layout an das Tag senden"));
    layout->addWidget(btn_send_top, 0, Qt::AlignVCenter);
    auto* column_layout = static_cast<QVBoxLayout*>(section->layout());
    column_layout->addWidget(row, 0, Qt::AlignHCenter);

    send_progress = new QProgressBar(section);
    send_progress->setObjectName("send_progress");
    send_progress->setFixedSize(280, 20);
    send_progress->setTextVisible(true);
    send_progress->setAlignment(Qt::AlignCenter);
    send_progress->setFocusPolicy(Qt::NoFocus);
    // A hidden widget takes no room in a layout, so the sections below move down when the bar is
    // shown. The 4 pixels of spacing before it are there in both cases.
    send_progress->hide();
    column_layout->addSpacing(4);
    column_layout->addWidget(send_progress, 0, Qt::AlignHCenter);
}

void App::_build_toolbar(QVBoxLayout* column)
{
    auto* section = _section(column, 0, 10);
    locked_while_writing_.push_back(section);
    auto* layout = static_cast<QVBoxLayout*>(section->layout());
    struct ButtonDef {
        // The address of the member that will hold the button. The loop below stores the new
        // button through it and also uses it to tell one entry from another.
        QPushButton** field;
        const char* name;
        const char* tooltip;
        const char* fallback;
        const char* icon;
        std::function<void()> command;
    };
    // Each inner list is one row, in order from left to right. QT_TR_NOOP only marks a tooltip for
    // the translation files; tr() in the loop looks up the translated text. A new button needs an
    // entry here and a member for its address.
    const std::vector<std::vector<ButtonDef>> rows = {
        {{&btn_new_layout, "btn_new_layout", QT_TR_NOOP("Neues Layout (Strg+N)"), "N", "new", [this] { new_layout(); }},
         {&btn_load_layout, "btn_load_layout", QT_TR_NOOP("Layout laden (Strg+O)"), "L", "load", [this] { load_layout(); }},
         {&btn_save_layout, "btn_save_layout", QT_TR_NOOP("Speichern (Strg+S)"), "S", "save", [this] { save_layout(); }},
         {&btn_export_layout, "btn_export_layout", QT_TR_NOOP("Als Bild exportieren"), "E", "export", [this] { export_image(); }},
         {&btn_undo, "btn_undo", QT_TR_NOOP("Rückgängig (Strg+Z)"), "<", "undo", [this] { document().undo(); }},
         {&btn_redo, "btn_redo", QT_TR_NOOP("Wiederholen (Strg+Umschalt+Z oder Strg+Y)"), ">", "redo", [this] { document().redo(); }},
         {&btn_delete_object, "btn_delete_object", QT_TR_NOOP("Objekt löschen (Entf)"), "X", "delete",
          [this] { delete_selected_object(); }},
         {&btn_duplicate_object, "btn_duplicate_object", QT_TR_NOOP("Objekt duplizieren (Strg+D)"), "D", "duplicate",
          [this] { on_duplicate_key(nullptr); }}},
        {{&btn_add_text, "btn_add_text", QT_TR_NOOP("Text hinzufügen"), "T", "text", [this] { add_textfield(); }},
         {&btn_add_image, "btn_add_image", QT_TR_NOOP("Bild importieren"), "B", "image", [this] { load_image(); }},
         {&btn_add_rect, "btn_add_rect", QT_TR_NOOP("Rechteck hinzufügen"), "R", "rectangle", [this] { add_rectangle_object(); }},
         {&btn_add_qr, "btn_add_qr", QT_TR_NOOP("QR-Code hinzufügen"), "QR", "qr", [this] { add_qr_object(); }},
         {&btn_add_barcode, "btn_add_barcode", QT_TR_NOOP("Strichcode hinzufügen"), "BC", "barcode",
          [this] { add_barcode_object(); }},
         {&btn_series, "btn_series", QT_TR_NOOP("Serie: eine Tabelle Zeile für Zeile auf Tags schreiben"), "SR",
          "series", [this] { open_series(); }}},
    };
    for (const auto& specs : rows) {
        auto* row = _centred_row(layout);
        for (const auto& s : specs) {
            auto* btn = make_icon_button(section, s.fallback, s.command);
            apply_button_icon(btn, s.icon, QString(s.fallback));
            btn->setObjectName(s.name);
            btn->setToolTip(tr(s.tooltip));
            *s.field = btn;
            // Compares addresses, so a changed name or tooltip does not matter. The load button
            // has no right margin and the menu button no left one, so they touch, while the outer
            // sides keep the usual 4 pixels.
            if (s.field == &btn_load_layout) {
                // The narrow menu button sits close to "Laden".
                _add_spaced(row, btn, 4, 0, 4, 4);
                _add_spaced(row, _build_file_menu_button(section), 0, 4, 4, 4);
                // The button is already in the row; falling through would add it a second time.
                continue;
            }
            _add_spaced(row, btn, 4, 4, 4, 4);
        }
        // The right half of the centring that _centred_row began.
        row->addStretch(1);
    }
}

QToolButton* App::_build_file_menu_button(QWidget* parent)
{
    btn_file_menu = new QToolButton(parent);
    btn_file_menu->setObjectName("btn_file_menu");
    btn_file_menu->setText(QStringLiteral("▾"));
    btn_file_menu->setToolTip(tr("Neu aus Vorlage, zuletzt geöffnete Layouts, Speichern unter …"));
    btn_file_menu->setFixedSize(16, 44);
    btn_file_menu->setFocusPolicy(Qt::NoFocus);
    btn_file_menu->setAutoRaise(true);
    // A press opens the menu at once; the button has no action of its own.
    btn_file_menu->setPopupMode(QToolButton::InstantPopup);
    file_menu_ = new QMenu(btn_file_menu);
    file_menu_->setObjectName("file_menu");
    btn_file_menu->setMenu(file_menu_);
    // Filled each time it is about to open, so files opened or saved since then show up without
    // the menu being told.
    connect(file_menu_, &QMenu::aboutToShow, this, [this] { _fill_file_menu(); });
    // The templates, a submenu kept across the fillings of the file menu.
    template_menu_ = new QMenu(tr("Neu aus Vorlage"), file_menu_);
    template_menu_->setObjectName("template_menu");
    // Filled on opening too, so the templates are not looked up until this submenu is used.
    connect(template_menu_, &QMenu::aboutToShow, this, [this] { _fill_template_menu(); });
    return btn_file_menu;
}

void App::_fill_template_menu()
{
    // Deletes the entries of the last opening, which would otherwise pile up.
    template_menu_->clear();
    const std::vector<LayoutTemplate> templates = find_layout_templates(base_dir_ / "examples");
    // A disabled entry explains the empty list; it cannot be chosen.
    if (templates.empty()) template_menu_->addAction(tr("Keine Vorlagen gefunden"))->setEnabled(false);
    for (const LayoutTemplate& t : templates) {
        // A copy, because replace changes the string in place and the template is const.
        QString label = t.name;
        // Menus read a single "&" as the mark of a shortcut key, so "A&B" is passed as "A&&B" and
        // shown as "A&B". The command captures its own copy of the path, since the template list
        // ends with this method.
        QAction* action = template_menu_->addAction(label.replace('&', "&&"), this,
                                                    guarded([this, file = t.file] { open_template(file); }));
        action->setToolTip(QDir::toNativeSeparators(QString::fromStdString(t.file.string())));
    }
    template_menu_->setToolTipsVisible(true);
}

void App::_fill_file_menu()
{
    // Deletes the actions this menu owns. The entry of template_menu_ belongs to the submenu
    // itself, so it survives and can be added again below.
    file_menu_->clear();
    file_menu_->addMenu(template_menu_);
    file_menu_->addAction(tr("Speichern unter … (Strg+Umschalt+S)"), this, guarded([this] { save_layout_as(); }));
    // A series without a table: the running number {{n}} for asset tags and tickets.
    file_menu_->addAction(tr("Serie mit Nummern 1 bis N …"), this,
                          guarded([this] { open_number_series(series_dialog_ ? series_dialog_->numbers_last() : 100); }));
    file_menu_->addSeparator();
    const QStringList files = recent_->files();
    if (files.isEmpty()) file_menu_->addAction(tr("Keine zuletzt geöffneten Layouts"))->setEnabled(false);
    for (int i = 0; i < files.size(); ++i) {
        // The command below captures this copy, as the list of files is gone by the time an entry
        // is chosen.
        const QString file = files[i];
        // The number is the entry's shortcut key; the file's own "&" stays a character.
        QString label = QFileInfo(file).fileName().replace('&', "&&");
        // The second file "A&B.x" becomes "&2  A&&B.x", shown as "2  A&B.x" with 2 as its key. The
        // name is filled in last, so a "%1" inside it stays as it is.
        label = QStringLiteral("&%1  %2").arg(i + 1).arg(label);
        QAction* action = file_menu_->addAction(label, this, guarded([this, file] { open_recent_file(file); }));
        action->setToolTip(QDir::toNativeSeparators(file));
        action->setStatusTip(QDir::toNativeSeparators(file));
    }
    // Clearing is offered only when there is something to clear.
    if (!files.isEmpty()) {
        file_menu_->addSeparator();
        file_menu_->addAction(tr("Liste leeren"), this, [this] { recent_->clear(); });
    }
    file_menu_->setToolTipsVisible(true);
}

void App::_build_preview(QVBoxLayout* column)
{
    auto* section = _section(column, 0, 8);
    locked_while_writing_.push_back(section);
    auto* layout = static_cast<QVBoxLayout*>(section->layout());
    // The view row goes in first and so stands above the preview area.
    _build_view_row(layout);
    preview_area = new QScrollArea(section);
    preview_area->setObjectName("preview_area");
    preview_area->setFrameShape(QFrame::NoFrame);
    preview_area->setFocusPolicy(Qt::NoFocus);
    preview_area->setAlignment(Qt::AlignCenter);
    // Made without a parent; setWidget below passes it to the scroll area, which then owns it.
    preview_canvas = new PreviewCanvas;
    preview_canvas->setObjectName("preview_canvas");
    preview_area->setWidget(preview_canvas);
    layout->addWidget(preview_area, 0, Qt::AlignHCenter);
    // Needs both the area and the canvas, and returns without effect while either is null, so it
    // cannot move further up.
    _fit_preview_area();
    // Works on the document, the preview and the canvas built above. Its commands run through
    // run_guarded, as those of the panels do.
    canvas_interaction_ = new CanvasInteraction(
        document(), *preview_, preview_canvas, [this](const std::function<void()>& command) { run_guarded(command); },
        [this] {
            // Away from any panel entry, without applying what it holds: the
            // panel was just refilled from the object.
            PanelContext::Switching switching(panels_);
            // The NoFocus policy bars focus by click or Tab, not by this call. The entry that
            // loses the focus reports it while the guard above is alive, so the guard must be made
            // first.
            setFocus(Qt::MouseFocusReason);
        },
        this);
}

void App::_build_action_card(QVBoxLayout* column)
{
    auto* section = _section(column, 0, 6);
    locked_while_writing_.push_back(section);
    auto* card = new QWidget(section);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    static_cast<QVBoxLayout*>(section->layout())->addWidget(card);
    struct ButtonDef {
        QPushButton** field;
        const char* name;
        const char* tooltip;
        const char* fallback;
        const char* icon;
        std::function<void()> command;
        // Set on the first button of a group. It gets 14 pixels on its left instead of 3, so the
        // gap before it is 3 + 14 = 17 pixels, against 3 + 3 = 6 within a group.
        bool group_start;
    };
    // Both rows have eight buttons with the new group at the fifth, so their gaps stand one above
    // the other. Nudges are given as x and y steps with y growing downwards: up is (0, -1).
    const std::vector<std::vector<ButtonDef>> rows = {
        {{&btn_align_left_main, "btn_align_left_main", QT_TR_NOOP("Am linken Rand ausrichten"), "L", "align_left",
          [this] { _place_selected(Placement::left); }, false},
         {&btn_align_center_main, "btn_align_center_main", QT_TR_NOOP("Waagrecht zentrieren"), "M", "align_center",
          [this] { _place_selected(Placement::centre_horizontal); }, false},
         {&btn_align_right_main, "btn_align_right_main", QT_TR_NOOP("Am rechten Rand ausrichten"), "R", "align_right",
          [this] { _place_selected(Placement::right); }, false},
         {&btn_distribute_h_main, "btn_distribute_h_main", QT_TR_NOOP("Waagrecht verteilen (ab drei Objekten)"), "↔",
          "distribute_h", [this] { _distribute_selected(Axis::horizontal); }, false},
         {&btn_nudge_left_main, "btn_nudge_left_main", QT_TR_NOOP("1 Pixel nach links (Pfeil links)"), "←", "nudge_left",
          [this] { _nudge_selected(-1, 0); }, true},
         {&btn_nudge_right_main, "btn_nudge_right_main", QT_TR_NOOP("1 Pixel nach rechts (Pfeil rechts)"), "→", "nudge_right",
          [this] { _nudge_selected(1, 0); }, false},
         {&btn_nudge_up_main, "btn_nudge_up_main", QT_TR_NOOP("1 Pixel nach oben (Pfeil hoch)"), "↑", "nudge_up",
          [this] { _nudge_selected(0, -1); }, false},
         {&btn_nudge_down_main, "btn_nudge_down_main", QT_TR_NOOP("1 Pixel nach unten (Pfeil runter)"), "↓", "nudge_down",
          [this] { _nudge_selected(0, 1); }, false}},
        {{&btn_valign_top_main, "btn_valign_top_main", QT_TR_NOOP("Am oberen Rand ausrichten"), "O", "valign_top",
          [this] { _place_selected(Placement::top); }, false},
         {&btn_valign_middle_main, "btn_valign_middle_main", QT_TR_NOOP("Senkrecht zentrieren"), "M", "valign_middle",
          [this] { _place_selected(Placement::centre_vertical); }, false},
         {&btn_valign_bottom_main, "btn_valign_bottom_main", QT_TR_NOOP("Am unteren Rand ausrichten"), "U", "valign_bottom",
          [this] { _place_selected(Placement::bottom); }, false},
         {&btn_distribute_v_main, "btn_distribute_v_main", QT_TR_NOOP("Senkrecht verteilen (ab drei Objekten)"), "↕",
          "distribute_v", [this] { _distribute_selected(Axis::vertical); }, false},
         {&btn_layer_front_main, "btn_layer_front_main", QT_TR_NOOP("Ganz nach vorne"), "VF", "layer_front",
          [this] { _restack_selected(Restack::to_front); }, true},
         {&btn_layer_up_main, "btn_layer_up_main", QT_TR_NOOP("Eine Ebene nach vorne"), "+1", "layer_forward",
          [this] { _restack_selected(Restack::forward); }, false},
         {&btn_layer_down_main, "btn_layer_down_main", QT_TR_NOOP("Eine Ebene nach hinten"), "-1", "layer_back",
          [this] { _restack_selected(Restack::backward); }, false},
         {&btn_layer_back_main, "btn_layer_back_main", QT_TR_NOOP("Ganz nach hinten"), "HG", "layer_backward",
          [this] { _restack_selected(Restack::to_back); }, false}},
    };
    for (const auto& specs : rows) {
        auto* row = _centred_row(layout);
        for (const auto& s : specs) {
            // The arrows among the fallback texts are not ASCII, so the bytes are decoded as UTF-8
            // explicitly.
            auto* btn = make_icon_button(card, QString::fromUtf8(s.fallback), s.command);
            apply_button_icon(btn, s.icon, QString::fromUtf8(s.fallback));
            btn->setObjectName(s.name);
            btn->setToolTip(tr(s.tooltip));
            *s.field = btn;
            // Eight to a row: they fit the narrowest window beside the scroll bar.
            _add_spaced(row, btn, s.group_start ? 14 : 3, 3, 0, 0);
        }
        // Closes the centring for this row, as in the toolbar.
        row->addStretch(1);
    }
}

}  // namespace lumeva
