// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/button_look.h"
#include "app/delayed_call.h"
#include "app/dialogs.h"
#include "app/document_events.h"
#include "app/facilities.h"
#include "app/panel_context.h"
#include "check/code_check.h"
#include "app/preview.h"
#include "camera/camera_scanner.h"
#include "edit/commands.h"
#include "edit/group_commands.h"
#include "edit/document.h"
#include "model/layout_object.h"
#include "model/object_store.h"
#include "render/layer.h"
#include "render/scene.h"
#include "render/selection_geometry.h"
#include "tag/pcsc_api.h"
#include "tag/pcsc_client.h"
#include "tag/reader_selection.h"
#include "tag/send_progress.h"
#include "tag/sleeper.h"

#include <QImage>
#include <QMainWindow>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QSettings;
class QVBoxLayout;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QWheelEvent;

namespace lumeva {

class BarcodePanel;
class CanvasInteraction;
class PanelSwitcher;
class PreviewCanvas;
class RecentFiles;
class QrPanel;
class RegisterSession;
class SeriesDialog;
class SeriesRun;
struct SeriesRunJob;
class SeriesPrecheck;
struct DataTable;

// Everything the window takes from outside; tests replace any of it.
struct AppOptions {
    Facilities facilities;
    std::filesystem::path base_dir;                 // Icons/ lies below it
    std::shared_ptr<Dialogs> dialogs;               // the toolkit's own when empty
    // The PC/SC connection of each reader client: the window's, which polls the
    // readers, and the one each send makes for itself; pcsc-lite when empty.
    std::function<std::unique_ptr<PcscApi>()> pcsc_api;
    Sleeper pcsc_sleeper;                           // the reader clients' pauses; real ones when empty
    std::function<void(const QUrl&)> open_url;      // the default browser when empty
    bool poll_readers = true;                       // the once-a-second reader polling
    DelayedCall poll_timer;                         // the window's timers (polling, the send's message); QTimers when empty
    FrameSourceFactory* cameras = nullptr;          // the real cameras when null
    CameraScanner::Chooser camera_chooser;          // the chooser dialog when empty
    QString settings_file;                          // an INI file for the settings; the user's own when empty
    // A connection of its own for each reader of a series; pcsc-lite when empty.
    std::function<std::unique_ptr<PcscApi>()> series_pcsc_api;
};

// The editor's one window. It owns the document, the preview of its layout
// (preview.h), the reader client and every control; the object panels are
// widgets of their own (text_panel.h, rect_panel.h, …), each with an editor
// (text_editor.h, rect_editor.h, …) that observes the document and runs its
// commands. Its methods are spread over app_*.cpp by concern: window sections,
// scrolling and keys, buttons, reader and send, the editor area, creation
// commands, arrangement, clipboard and file commands.
// Its controls are private; each has an objectName.
class App : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* BTN_BUSY = "#C62828";
    static constexpr const char* WINDOW_TITLE = QT_TR_NOOP("Lumeva by Orvanto");
    static constexpr int SCROLL_UNIT = 20;  // pixels per wheel step

    explicit App(AppOptions options);
    ~App() override;

    // --- state --------------------------------------------------------------
    // The open layout. Every change runs as one of the commands of
    // edit/commands.h; the views observe events().changed.
    Document& document() { return events_.document(); }
    const Document& document() const { return events_.document(); }
    // The shown layout's picture, its view and what the last composition found.
    Preview& preview() { return *preview_; }
    const Preview& preview() const { return *preview_; }
    // The reader names of the last refresh, in the service's order.
    const std::vector<std::string>& available_readers() const { return reader_selection_.available_readers; }

    // The camera the scans use, once one was chosen (or was the only one).
    std::optional<int> preferred_camera_index() const { return preferred_camera_index_; }

    // --- window (app_window.cpp, app_events.cpp) ------------------------------
    // Makes the object panels now; otherwise they are made when an object is
    // first selected (app_panels.cpp).
    void build_panels();
    void update_scroll_state();
    bool scrollbar_shown() const;
    QScrollBar* main_scrollbar() const;

    // --- reader row (app_reader.cpp) ----------------------------------------------
    // The reader polling: first 500 ms after start, then every 1000 ms.
    static constexpr int READER_POLL_FIRST_MS = 500;
    static constexpr int READER_POLL_INTERVAL_MS = 1000;
    // Lists the readers again into the combo box; true when the list changed.
    // While a send runs the reader choice is the send's (it may refresh the list
    // and settle the choice itself): nothing is listed then.
    bool refresh();
    void refresh_readers_periodic();

    // --- send (app_send.cpp) ------------------------------------------------------
    // How long "Gesendet an …" stays after a successful send.
    static constexpr int SENT_MESSAGE_MS = 4000;
    // Composes the picture and hands the connection and transfer to a worker thread;
    // the window keeps running, with the layout and reader row locked, until the
    // worker has ended. Does nothing while a send runs.
    void send_picksmart_ui();
    // True from the start of a send until its outcome has been shown.
    bool sending() const { return sending_; }

    // --- series (series_app.cpp, beside the series window's files) ------------
    // "Serie…": reads a data table and opens the series window beside this one.
    // While it is open the preview shows the layout filled with its current row.
    void open_series();
    // Opens the series window with the numbers 1 to last instead of a table:
    // {{n}} is the running number.
    void open_number_series(int last);
    // Writes the rows the series window names on its chosen readers.
    void start_series();
    // "Aktualisieren": every tag laid on is identified by its UID and gets the
    // current picture of its own row (the key column and the register of the
    // series window); current ones are not written.
    void start_update();
    // The series ends after the tags being written now.
    void stop_series();
    bool series_running() const;

    // --- creation and deletion (app_create.cpp) ---------------------------------
    void add_textfield();
    void add_rectangle_object();
    void add_qr_object();
    void add_barcode_object();
    void load_image();
    void delete_selected_object();

    // --- clipboard and dropped files (app_clipboard.cpp) ------------------------
    // Ctrl+C and Ctrl+X: the selected objects onto the clipboard (cut also removes
    // them); false when nothing is selected.
    bool copy_selection(bool cut = false);
    // Ctrl+V: objects of a layout, a picture or a text from the clipboard.
    bool paste();

    // --- file commands (app_file.cpp) --------------------------------------------
    // "Neu" and "Laden" ask about unsaved changes only.
    void new_layout();
    void load_layout();
    // A template of the "Neu" menu, opened as a new layout: "Unbenannt" and
    // unchanged, so that "Speichern" asks for a file of its own and never
    // writes into the templates' folder. Asks about unsaved changes as "Neu"
    // does; a template that cannot be read keeps the open layout.
    bool open_template(const std::filesystem::path& file);
    // To the open file without asking; a new layout asks for its file.
    // Each returns whether the layout was written.
    bool save_layout();
    bool save_layout_as();
    void export_image();
    // Opens the layout file (as "Laden" does, without the questions); a failure
    // shows the load message and keeps the layout as it was.
    bool open_layout_file(const std::filesystem::path& path);

    // --- the document's side of the window (app_document.cpp) --------------------
    // The title as the window shows it: the unsaved marker "*" in its place.
    QString shown_title() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::filesystem::path icon_dir() const { return base_dir_ / "Icons"; }
    // Shows the modal "Fehler" box.
    void show_error(const QString& message);
    // Runs a command; a failure ends it and is shown in the "Fehler" box.
    void run_guarded(const std::function<void()>& command);
    std::function<void()> guarded(std::function<void()> command);
    // Reads every QR code and barcode of the shown layout back from the picture
    // the preview composed (see Preview::current); when one does not read, or
    // when an object could not be drawn, asks Ja/Nein naming each, the question
    // ending in question_tail ("Trotzdem senden?"). Whether to go on: true when
    // all is well or on Ja.
    bool confirm_codes_readable(const QString& question_tail);
    // Opens a file of the recent files' menu; one gone since leaves the list.
    void open_recent_file(const QString& path);
    // While a send or a series writes: the send button red and disabled, and
    // the reader row, the toolbar, the preview, the arrangement rows and the
    // panels disabled, so the lock shows (their input is dropped anyway).
    void _lock_while_writing(bool busy);

    // --- buttons (app_buttons.cpp) --------------------------------------------
    // A styled icon button that runs the command, its failure shown in the box.
    QPushButton* make_icon_button(QWidget* parent, const QString& text, std::function<void()> command,
                                  int width = 44, int height = 44);
    void apply_button_icon(QPushButton* button, const QString& icon_name,
                           const std::optional<QString>& fallback_text, QSize size = QSize(40, 40));
    // The window's icons.
    IconSource icons() const;
    void create_ui();

    // --- keys (app_events.cpp, app_create.cpp, app_document.cpp) ---------------
    // The key handlers return whether they consumed the key.
    bool on_delete_key(QKeyEvent* event = nullptr);
    bool on_escape_key(QKeyEvent* event = nullptr);
    bool on_duplicate_key(QKeyEvent* event = nullptr);
    bool on_arrow_nudge(QKeyEvent* event, int dx, int dy);
    // Ctrl++ (also Ctrl+=), Ctrl+- and Ctrl+0 zoom the preview.
    bool on_zoom_key(QKeyEvent* event);
    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; an entry with its own step takes them first.
    bool on_history_key(QKeyEvent* event);
    // True while an entry, the text box or the reader combo box has the focus.
    bool _focus_blocks_shortcuts() const;

    // Whether the layout may be replaced or the window closed: with unsaved
    // changes the three-way question (Speichern runs the save command).
    bool confirm_discard(const QString& title);
    // The file dialogs, starting in the folder used last and remembering the chosen one.
    std::optional<QString> _ask_open(const QString& title, const std::vector<FileFilter>& filters);
    std::optional<QString> _ask_save(const QString& title, const std::vector<FileFilter>& filters,
                                     const QString& suffix, const QString& name);
    bool _write_layout(const QString& path);
    // "preisschild.lumeva* – Lumeva by Orvanto - Reader".
    void _update_title();
    // The menu beside "Laden": new from a template, save as, the recent files.
    void _fill_file_menu();
    QToolButton* _build_file_menu_button(QWidget* parent);
    // Its submenu "Neu aus Vorlage": the templates (layout_templates.h).
    void _fill_template_menu();
    // The file loaded and drawn once (see open_layout_file), or none after
    // showing why not.
    std::optional<ObjectStore> _read_layout_to_open(const std::filesystem::path& path);
    // Forgets the template the open layout came from.
    void _forget_template();
    void _on_document_changed(const ChangeReport& report);
    // The live verdict of the selected code after a change: checked again only
    // when the preview composed a new picture, and during a drag of the preview
    // not until the release.
    void _check_codes_after();
    void _show_selected_code_verdict();
    // The reason why the selected object cannot be drawn, under its panel
    // (app_object_problem.cpp); nothing when it draws or has a verdict line.
    QWidget* _build_object_problem_line(QWidget* area);
    void _show_selected_problem();
    // A new picture of the shown layout: the problem line and the verdict follow it.
    void _on_preview_composed();
    // The view changed: the settings remember it, the controls and the preview area follow.
    void _on_view_changed();
    void _build_header(QVBoxLayout* column);
    void _build_reader_row(QVBoxLayout* column);
    void _build_toolbar(QVBoxLayout* column);
    void _build_preview(QVBoxLayout* column);
    void _read_view_settings();
    void _build_view_row(QVBoxLayout* section);
    void _fit_preview_area();
    void _update_view_controls();
    void _build_action_card(QVBoxLayout* column);
    // The editor area's place in the column, and the area with its panels.
    void _place_editor_area(QVBoxLayout* column);
    void _build_editor_area();
    void _build_panels_when_needed();
    // Adds the record and selects it; one at its default spot steps off an object of its kind it would cover.
    void _add_record(LayoutObject obj, bool default_spot = true);
    // A picture file as a new picture object (centred on the display point, or on
    // the display); a failure is shown and gives false.
    bool _import_picture_file(const QString& path, std::optional<std::pair<int, int>> centre);
    // Picture bytes (an SVG is converted first) as a new picture object; raises on a bad picture.
    void _add_picture(ImageBytes bytes, std::optional<std::pair<int, int>> centre);
    // The ids the clipboard and group commands act on: the selection.
    std::vector<std::string> _selected_ids() const;
    // Arrangement of the selected objects (app_arrange.cpp): one against the
    // display, several against each other.
    void _nudge_selected(int dx, int dy);
    void _place_selected(Placement placement);
    void _restack_selected(Restack restack);
    void _distribute_selected(Axis axis);
    // The spacing buttons are enabled while three or more objects are selected.
    void _enable_distribute();
    bool on_select_all_key(QKeyEvent* event);
    bool _handle_key(QKeyEvent* event);
    bool _handle_wheel(QWidget* watched, QWheelEvent* event);
    void _selection_from_combo();
    void _combo_from_selection();
    // What the send's worker hands back to the window.
    struct SendOutcome {
        ReaderSelection selection;
        std::string error;  // empty on success
        double seconds = 0;
        TagUid uid;  // the tag written, when it told its UID
    };
    void _set_send_running(bool running);
    void _show_send_progress(const SendProgress& progress);
    void _on_send_finished(const SendOutcome& outcome);
    void _join_send_worker();
    // failure: why the series ended before writing anything, or empty.
    void _on_series_finished(const QString& failure);
    void _on_series_closed();
    // The layout as the preview shows it: filled with the current row of an open
    // series (into filled), otherwise the layout itself.
    const ObjectStore& _shown_layout(std::optional<ObjectStore>& filled) const;
    // Whether the series window (or with editor the editor, and the series window
    // with it) may close now; while a series runs it asks, and on yes stops the
    // series and closes once it has ended.
    bool _series_allows_close(bool editor);
    void _series_readers_changed();
    // The "Fehler" box over the series window (over the editor when it is closed).
    void _show_series_error(const QString& message);
    void _place_series_window();
    void _show_series_row();
    // The series window, made on first use.
    void _ensure_series_dialog();
    void _set_series_table(std::shared_ptr<const DataTable> table, const QString& name);
    // Checks the rows again when the layout changed since their check.
    void _recheck_series_rows();
    void _end_series_at_once();
    // The register session of a series or an update with that key column, for
    // the saved layout; raises LumevaError with the German reason.
    std::shared_ptr<RegisterSession> _series_session(const std::string& key_column);
    // The series' common start: the checks before any write; false with the
    // reason shown.
    bool _series_can_start();
    // The key column and the register as the series window shows them, into the settings.
    void _remember_series_register();
    void _start_series_run(SeriesRunJob job, const std::vector<std::size_t>& rows, bool update);
    // Whether the event is input that a running send drops.
    bool _locked_while_sending(QObject* watched, QEvent* event) const;

    DocumentEvents events_;
    // The window's reader client (the reader polling). A send uses a client of its own.
    std::unique_ptr<PcscClient> pcsc_;
    std::optional<int> preferred_camera_index_;
    // The document's store, for the window's own reading (changes go through
    // the document's commands).
    const ObjectStore& store = events_.document().store();
    // What the panels' editors share: the document, the error box, the switching.
    PanelContext panels_{events_, [this](const QString& message) { show_error(message); }};

    // --- controls (each named by its objectName) ------------------------------
    QScrollArea* main_canvas = nullptr;
    QWidget* main_content = nullptr;
    QWidget* content_width_ = nullptr;  // holds main_content as wide as the window
    QLabel* logo_label = nullptr;
    QComboBox* reader_combo = nullptr;
    QPushButton* btn_send_top = nullptr;
    // Below the reader row, shown while a send runs and for a while after a success.
    QProgressBar* send_progress = nullptr;

    QPushButton* btn_new_layout = nullptr;
    QPushButton* btn_load_layout = nullptr;
    QToolButton* btn_file_menu = nullptr;  // beside "Laden": templates, save as, recent files
    QMenu* file_menu_ = nullptr;
    QMenu* template_menu_ = nullptr;       // its submenu of the templates
    QPushButton* btn_save_layout = nullptr;
    QPushButton* btn_export_layout = nullptr;
    QPushButton* btn_undo = nullptr;
    QPushButton* btn_redo = nullptr;
    QPushButton* btn_delete_object = nullptr;
    QPushButton* btn_duplicate_object = nullptr;
    QPushButton* btn_add_text = nullptr;
    QPushButton* btn_add_image = nullptr;
    QPushButton* btn_add_rect = nullptr;
    QPushButton* btn_add_qr = nullptr;
    QPushButton* btn_add_barcode = nullptr;
    QPushButton* btn_series = nullptr;

    PreviewCanvas* preview_canvas = nullptr;
    QScrollArea* preview_area = nullptr;  // scrolls the canvas at the larger zooms
    QPushButton* btn_tag_view = nullptr;
    QComboBox* zoom_combo = nullptr;

    QPushButton* btn_align_left_main = nullptr;
    QPushButton* btn_align_center_main = nullptr;
    QPushButton* btn_align_right_main = nullptr;
    QPushButton* btn_nudge_left_main = nullptr;
    QPushButton* btn_nudge_right_main = nullptr;
    QPushButton* btn_nudge_up_main = nullptr;
    QPushButton* btn_nudge_down_main = nullptr;
    QPushButton* btn_valign_top_main = nullptr;
    QPushButton* btn_valign_middle_main = nullptr;
    QPushButton* btn_valign_bottom_main = nullptr;
    QPushButton* btn_distribute_h_main = nullptr;
    QPushButton* btn_distribute_v_main = nullptr;
    QPushButton* btn_layer_front_main = nullptr;
    QPushButton* btn_layer_up_main = nullptr;
    QPushButton* btn_layer_down_main = nullptr;
    QPushButton* btn_layer_back_main = nullptr;

    // The editor area's switch of panel frames; the frame under the panel that
    // says why the object cannot be drawn, and the code panels' verdict lines.
    PanelSwitcher* panel_switcher_ = nullptr;  // null until the panels are made
    QVBoxLayout* editor_pack_ = nullptr;       // holds the editor area
    QWidget* object_problem_frame = nullptr;
    QLabel* object_problem_label_ = nullptr;
    QrPanel* qr_panel_ = nullptr;
    BarcodePanel* barcode_panel_ = nullptr;

    Facilities facilities_;
    std::unique_ptr<CameraScanner> camera_scanner_;
    std::filesystem::path base_dir_;
    std::shared_ptr<Dialogs> dialogs_;
    ReaderSelection reader_selection_;
    DelayedCall poll_timer_;
    std::thread send_worker_;
    bool sending_ = false;
    bool close_after_send_ = false;  // a close asked for during the send
    bool close_confirmed_ = false;   // its unsaved-changes question is answered
    int send_generation_ = 0;        // a hide timer of an earlier send leaves the bar alone
    std::function<void(const QUrl&)> open_url_;
    // The verdicts of the last live check; valid while codes_checked_.
    std::vector<CodeVerdict> code_verdicts_;
    bool codes_checked_ = false;
    bool code_check_on_release_ = false;  // a drag changed the layout
    std::unique_ptr<QSettings> settings_;
    std::vector<QWidget*> locked_while_writing_;  // the parts _lock_while_writing disables
    bool writing_locked_ = false;                 // whether they are disabled now
    std::unique_ptr<RecentFiles> recent_;
    // While the open layout is an unsaved template: its file name, which the
    // first save proposes, and the table beside it, which "Serie…" offers.
    QString template_name_;
    std::filesystem::path template_table_;
    QString title_reader_;  // the chosen reader, as the title names it
    std::unique_ptr<Preview> preview_;
    CanvasInteraction* canvas_interaction_ = nullptr;
    int fitted_window_w_ = 0;  // the window width the last zoom asked for
    int fitted_window_h_ = -1; // the window height the last zoom gave it
    int base_window_h_ = 0;    // the window's height at "Einpassen"
    int fitted_grow_ = 0;      // how much taller than that the last zoom made it
    // The series window (made at the first "Serie…") and its running writer.
    SeriesDialog* series_dialog_ = nullptr;
    bool series_open_ = false;
    std::unique_ptr<SeriesRun> series_run_;
    std::unique_ptr<SeriesPrecheck> series_precheck_;
    std::function<std::unique_ptr<PcscApi>()> series_pcsc_api_;
    Sleeper series_sleeper_;
    // The connection and pauses of each reader client the window makes.
    std::function<std::unique_ptr<PcscApi>()> pcsc_api_;
    Sleeper pcsc_sleeper_;
    bool close_after_series_ = false;         // a close of the series window asked for during the series
    bool close_editor_after_series_ = false;  // a close of the editor asked for during the series
};

}  // namespace lumeva
