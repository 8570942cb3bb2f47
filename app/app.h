// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/button_look.h"
#include "app/delayed_call.h"
#include "app/dialogs.h"
#include "app/facilities.h"
#include "check/code_check.h"
#include "app/preview_zoom.h"
#include "camera/camera_scanner.h"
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
class QProgressBar;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QSettings;
class QVBoxLayout;
class QCloseEvent;
class QKeyEvent;
class QWheelEvent;

namespace lumeva {

class BarcodePanel;
class ImagePanel;
class PreviewCanvas;
class QrPanel;
class RectPanel;
class RotationRow;
class SeriesDialog;
class SeriesRun;
class TextPanel;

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

// The editor's one window. It owns the layout (the object store), the drawn-box
// map of the last preview, the reader client and every control; the object
// panels are widgets of their own (text_panel.h, rect_panel.h, …) whose edit
// signals run the window's named commands. Its methods are spread over app_*.cpp
// by concern: window sections, scrolling and keys, buttons, preview, reader and
// send, panels, the text panel, creation commands, arrangement and file commands.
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
    // The open layout. Every change runs as one of its commands; its report
    // refills the panel and redraws the preview.
    Document document;
    // The document's store, for reading (and for test setups).
    ObjectStore& store = document.raw_store();
    DrawnBoxMap rendered_bboxes;
    QImage preview_photo;
    std::optional<int> preferred_camera_index;

    // Drag state of the preview's mouse handling.
    std::optional<std::string> dragging_object_id;
    std::optional<std::string> drag_mode;
    std::optional<std::string> active_handle;
    std::optional<DrawnBox> drag_start_bbox;
    std::optional<LayoutObject> drag_start_object;
    int drag_dx = 0;
    int drag_dy = 0;

    // The window's reader client (the reader polling), created with log() as its
    // progress callback. A send uses a client of its own.
    std::unique_ptr<PcscClient> pcsc;
    // The reader names of the last refresh, in the service's order.
    const std::vector<std::string>& available_readers() const { return reader_selection_.available_readers; }

    const Facilities& facilities() const { return facilities_; }
    Dialogs& dialogs() const { return *dialogs_; }
    std::filesystem::path icon_dir() const { return base_dir_ / "Icons"; }

    // --- buttons (app_buttons.cpp) --------------------------------------------
    void style_button(QPushButton* btn, bool active = false);
    QPushButton* make_icon_button(QWidget* parent, const QString& text, std::function<void()> command,
                                  int width = 44, int height = 44);
    void apply_button_icon(QPushButton* button, const QString& icon_name,
                           const std::optional<QString>& fallback_text, QSize size = QSize(40, 40));
    // The button's relief as last set: "flat" or "sunken".
    static QString button_relief(const QPushButton* btn);
    static void set_button_relief(QPushButton* btn, const QString& relief);
    // The button's background (also under the pointer), as last set.
    static QString button_background(const QPushButton* btn);
    static void set_button_background(QPushButton* btn, const QString& colour);
    // The reader client's progress messages, on the send's worker thread; discarded.
    void log(const std::string&) {}
    // The window's icons.
    IconSource icons() const;

    // --- window (app_window.cpp, app_events.cpp) ------------------------------
    void create_ui();
    void update_scroll_state();
    bool scrollbar_shown() const;
    QScrollBar* main_scrollbar() const;

    // --- preview (app_preview.cpp) ---------------------------------------------
    // The tag's picture of the shown layout. Objects that cannot be drawn are left
    // out and listed in problems; without problems the first of them raises.
    RgbImage _build_current_image(std::vector<ObjectProblem>* problems = nullptr) const;
    void update_preview();
    // The objects the last preview update could not draw (shown as dashed frames).
    const std::vector<ObjectProblem>& preview_problems() const { return preview_problems_; }

    // --- view of the preview: 1-bit view and zoom (app_view.cpp) -----------------
    PreviewZoom preview_zoom() const { return preview_zoom_; }
    // Redraws the preview at the zoom and fits the preview area and the window to it.
    void set_preview_zoom(PreviewZoom zoom);
    void zoom_in() { set_preview_zoom(preview_zoom_.larger()); }
    void zoom_out() { set_preview_zoom(preview_zoom_.smaller()); }
    // The 1-bit view: the tag's own pixels instead of the smooth picture.
    // Both choices are remembered in the settings.
    bool tag_view() const { return tag_view_; }
    void set_tag_view(bool on);

    // --- direct manipulation on the preview (app_canvas.cpp) --------------------
    void draw_selection_overlay();
    // The selection geometry of the object on its drawn box of the last preview.
    std::optional<SelectionGeometry> get_selection_geometry(const std::string& object_id) const;
    // The selected object's handle within reach of the canvas point, or none.
    std::optional<std::string> get_preview_handle_hit(double px, double py) const;
    void resize_selected_object(int mx, int my);
    void on_preview_down(QPointF canvas_pos);
    void on_preview_double(QPointF canvas_pos);
    void on_preview_drag(QPointF canvas_pos);
    void on_preview_up(QPointF canvas_pos);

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
    void set_send_button_busy(bool busy);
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
    // Writes the rows the series window names on its chosen readers.
    void start_series();
    // The series ends after the tags being written now.
    void stop_series();
    bool series_running() const;
    // The layout as the preview shows it: filled with the current row of an open
    // series (into filled), otherwise the layout itself.
    const ObjectStore& shown_layout(std::optional<ObjectStore>& filled) const;

    // --- panels (app_panels.cpp) -----------------------------------------------
    void show_editor_for_selected();
    void show_free_editor();
    void show_rect_editor();
    void show_image_editor();
    void show_qr_editor();
    void show_barcode_editor();
    void hide_free_editor();
    void hide_image_editor();
    void hide_all_object_editors();
    void clear_editor();
    void sync_rect_editor_from_object();
    void sync_image_editor_from_object();
    void sync_qr_editor_from_object();
    void sync_barcode_editor_from_object();

    // --- text panel (app_text_panel.cpp) ----------------------------------------
    void sync_text_editor_from_object();
    void update_style_buttons();
    void sync_free_text();
    void free_font_smaller();
    void free_font_larger();
    void apply_free_font_entry();
    void free_gap_smaller();
    void free_gap_larger();
    void apply_free_gap_entry();
    void toggle_font_family();
    void change_font_family(const std::string& value);
    void toggle_bold();
    void toggle_italic();
    void toggle_underline();
    void toggle_strike();
    void toggle_text_color();
    void toggle_text_background();
    void set_free_align(const std::string& align);

    // --- rectangle panel (app_rect_panel.cpp) ------------------------------------
    void rect_toggle_fill();
    void rect_toggle_stroke();
    void rect_stroke_change(int delta);
    void apply_rect_stroke_entry();

    // --- picture panel (app_image_panel.cpp) -------------------------------------
    void image_toggle_invert();
    void image_toggle_background();
    void image_flip_horizontal();
    void image_flip_vertical();
    void image_set_dither(int index);
    void image_set_threshold(int value);

    // --- QR panel (app_qr_panel.cpp) ---------------------------------------------
    void apply_qr_content();
    void qr_toggle_background();
    void qr_toggle_invert();
    // Reads a QR code from the camera into the selected object.
    void scan_qr_with_camera();

    // --- barcode panel (app_barcode_panel.cpp) -----------------------------------
    void apply_barcode_content();
    void apply_barcode_type(const QString& value);
    void apply_barcode_show_text();
    void barcode_font_change(int delta);
    void apply_barcode_font_entry();
    void barcode_toggle_background();
    void barcode_toggle_invert();
    // The missing-digits label for obj, or for the selected object when obj is null.
    void update_barcode_missing_label(const LayoutObject* obj = nullptr);
    // Reads a barcode from the camera into the selected object.
    void scan_barcode_with_camera();

    // --- creation and deletion (app_create.cpp) ---------------------------------
    void add_textfield();
    void add_rectangle_object();
    void add_qr_object();
    void add_barcode_object();
    void load_image();
    void delete_selected_object();
    // The key handlers return whether they consumed the key.
    bool on_delete_key(QKeyEvent* event = nullptr);
    bool on_escape_key(QKeyEvent* event = nullptr);
    bool on_duplicate_key(QKeyEvent* event = nullptr);
    bool on_arrow_nudge(QKeyEvent* event, int dx, int dy);
    // Ctrl++ (also Ctrl+=), Ctrl+- and Ctrl+0 zoom the preview.
    bool on_zoom_key(QKeyEvent* event);
    // True while an entry, the text box or the reader combo box has the focus.
    bool _focus_blocks_shortcuts() const;

    // --- arrangement (app_arrange.cpp) -------------------------------------------
    // The common_* commands pass a rectangle, picture, QR code or barcode to the
    // shape variant and a text to the text variant; each variant acts only on
    // its own kinds.
    void common_nudge(int dx, int dy);
    void nudge_image(int dx, int dy);
    void nudge_free(int dx, int dy);
    void common_rotate_fine(int delta);
    void image_rotate_fine(int delta);
    void free_rotate_fine(int delta);
    void apply_common_rotation_entry();
    void apply_free_rotation_entry();
    void align_selected_left();
    void common_center_horizontal();
    void center_image_horizontal();
    void center_free_horizontal();
    void align_selected_right();
    void align_selected_top();
    void common_center_vertical();
    void center_image_vertical();
    void center_free_vertical();
    void align_selected_bottom();
    void bring_selected_to_front();
    void move_selected_forward();
    void move_selected_backward();
    void send_selected_to_back();

    // --- file commands (app_file.cpp) --------------------------------------------
    void new_layout();
    void load_layout();
    // Returns whether the layout was written.
    bool save_layout();
    void export_image();
    // Opens the layout file (as "Laden" does, without the questions); a failure
    // shows the load message and keeps the layout as it was.
    bool open_layout_file(const std::filesystem::path& path);

    // --- readability of the codes (app_code_check.cpp) ---------------------------
    // Reads every QR code and barcode of the layout back from its tag picture
    // (composed, or the layout composed now); when one does not read, or when an
    // object could not be drawn (problems, from that composition), asks Ja/Nein
    // naming each, the question ending in question_tail ("Trotzdem senden?").
    // Whether to go on: true when all is well or on Ja.
    bool confirm_codes_readable(const QString& question_tail, const RgbImage* composed = nullptr,
                                const std::vector<ObjectProblem>& problems = {});

    // --- the document's side of the window (app_document.cpp) --------------------
    void undo();
    void redo();
    // The undo and redo buttons and the unsaved marker, from the document.
    void update_history_controls();
    // The title as the window shows it: the unsaved marker "*" in its place.
    QString shown_title() const;
    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; an entry with its own step takes them first.
    bool on_history_key(QKeyEvent* event);
    // Whether the layout may be replaced or the window closed: with unsaved
    // changes the three-way question (Speichern runs the save command), else the
    // yes/no question when one is given and the layout is not empty.
    bool confirm_discard(const QString& title, const QString& question);

    // Shows the modal "Fehler" box.
    void show_error(const QString& message);
    // Runs a command; a failure ends it and is shown in the "Fehler" box.
    void run_guarded(const std::function<void()>& command);
    std::function<void()> guarded(std::function<void()> command);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Runs command as one document command (see Document::apply); returns whether
    // it changed anything.
    bool _edit(const std::function<void()>& command, std::string_view merge_key = {});
    void _on_document_changed(const ChangeReport& report);
    // The frame of the panel that shows objects of obj's kind.
    QWidget* _panel_frame_of(const LayoutObject& obj) const;
    // The live verdict of the selected code after a change: checked again only
    // when the layout changed, and during a drag of the preview not until the
    // release.
    void _check_codes_after(const ChangeReport& report);
    void _show_selected_code_verdict();
    // The reason why the selected object cannot be drawn, under its panel
    // (app_object_problem.cpp); nothing when it draws or has a verdict line.
    void _build_object_problem_line();
    void _show_selected_problem();
    const ObjectProblem* _problem_of(const std::string& id) const;
    void _build_header(QVBoxLayout* column);
    void _build_reader_row(QVBoxLayout* column);
    void _build_toolbar(QVBoxLayout* column);
    void _build_preview(QVBoxLayout* column);
    void _read_view_settings();
    void _build_view_row(QVBoxLayout* section);
    void _fit_preview_area();
    void _update_view_controls();
    void _build_action_card(QVBoxLayout* column);
    void _build_editor_area(QVBoxLayout* column);
    void _build_text_panel(QWidget* text_box_holder);
    void _build_rect_panel();
    void _build_image_panel();
    void _build_qr_panel();
    void _build_barcode_panel();
    // Connects a panel's edit signal to the command: not while panels are
    // switched, and a failure is shown in the "Fehler" box.
    template <class Sender, class Signal>
    void _on_edit(Sender* sender, Signal signal, std::function<void()> command);
    // The same for an entry's apply: its failure is shown once, not again while
    // the entry keeps failing, until it applies or its typing ends.
    template <class Sender, class Signal>
    void _on_entry(Sender* sender, Signal signal, std::string key, std::function<void()> apply);
    void _apply_entry(const std::string& key, const std::function<void()>& apply);
    // The typing into an entry ended: its next failure is shown again.
    void _entry_left(const std::string& key);
    // The selected object when it has the given type, else null.
    LayoutObject* _selected_of(ObjectKind type);
    // The rotation row's entry shows the object's rotation.
    void _fill_rotation_row(const LayoutObject& obj);
    // Refills the panel of the selected object's type.
    void _refill_selected_panel();
    void _add_record(LayoutObject obj);
    void _show_editor_area();
    void _show_frame(QWidget* frame);
    void _hide_frame(QWidget* frame);
    bool _handle_key(QKeyEvent* event);
    bool _handle_wheel(QWidget* watched, QWheelEvent* event);
    void _selection_from_combo();
    void _combo_from_selection();
    LayoutObject* _selected_text();
    LayoutObject* _selected_shape();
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
    // Whether the series window (or with editor the editor, and the series window
    // with it) may close now; while a series runs it asks, and on yes stops the
    // series and closes once it has ended.
    bool _series_allows_close(bool editor);
    void _series_readers_changed();
    void _place_series_window();
    void _show_series_row();
    void _end_series_at_once();
    // Whether the event is input that a running send drops.
    bool _locked_while_sending(QObject* watched, QEvent* event) const;

    // --- controls (each named by its objectName) ------------------------------
    QScrollArea* main_canvas = nullptr;
    QWidget* main_content = nullptr;
    QLabel* logo_label = nullptr;
    QComboBox* reader_combo = nullptr;
    QPushButton* btn_send_top = nullptr;
    // Below the reader row, shown while a send runs and for a while after a success.
    QProgressBar* send_progress = nullptr;

    QPushButton* btn_new_layout = nullptr;
    QPushButton* btn_load_layout = nullptr;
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
    QPushButton* btn_layer_front_main = nullptr;
    QPushButton* btn_layer_up_main = nullptr;
    QPushButton* btn_layer_down_main = nullptr;
    QPushButton* btn_layer_back_main = nullptr;

    // Editor area and its panel frames, in the order the area holds them.
    QWidget* editor_area = nullptr;
    QWidget* common_frame = nullptr;
    QWidget* rect_only_frame = nullptr;
    QWidget* image_only_frame = nullptr;
    QWidget* qr_only_frame = nullptr;
    QWidget* barcode_only_frame = nullptr;
    QWidget* text_box_frame = nullptr;
    QWidget* text_only_frame = nullptr;
    QWidget* object_problem_frame = nullptr;  // under the panel: why the object cannot be drawn
    QLabel* object_problem_label_ = nullptr;

    // The panels, each in its frame; the shape panels share the rotation row.
    RotationRow* rotation_row_ = nullptr;
    TextPanel* text_panel_ = nullptr;
    RectPanel* rect_panel_ = nullptr;
    ImagePanel* image_panel_ = nullptr;
    QrPanel* qr_panel_ = nullptr;
    BarcodePanel* barcode_panel_ = nullptr;
    std::string failing_entry_;  // the entry whose failure was shown last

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
    QVBoxLayout* editor_layout_ = nullptr;
    int panel_switching_ = 0;  // entries do not apply while panels are switched
    // The shown layout as the preview last composed it (filled with the series
    // row, else empty for the layout itself) and its tag picture, for the verdict
    // line; no picture once a composition failed.
    std::optional<ObjectStore> preview_filled_;
    std::optional<RgbImage> preview_picture_;
    std::vector<ObjectProblem> preview_problems_;
    // The verdicts of the last live check; valid while codes_checked_.
    std::vector<CodeVerdict> code_verdicts_;
    bool codes_checked_ = false;
    bool code_check_on_release_ = false;  // a drag changed the layout
    std::unique_ptr<QSettings> settings_;
    PreviewZoom preview_zoom_;
    bool tag_view_ = false;
    int fitted_window_w_ = 0;  // the window width the last zoom asked for
    // The series window (made at the first "Serie…") and its running writer.
    SeriesDialog* series_dialog_ = nullptr;
    bool series_open_ = false;
    std::unique_ptr<SeriesRun> series_run_;
    std::function<std::unique_ptr<PcscApi>()> series_pcsc_api_;
    Sleeper series_sleeper_;
    // The connection and pauses of each reader client the window makes.
    std::function<std::unique_ptr<PcscApi>()> pcsc_api_;
    Sleeper pcsc_sleeper_;
    bool close_after_series_ = false;         // a close of the series window asked for during the series
    bool close_editor_after_series_ = false;  // a close of the editor asked for during the series
};

template <class Sender, class Signal>
void App::_on_edit(Sender* sender, Signal signal, std::function<void()> command)
{
    connect(sender, signal, this, [this, command = std::move(command)] {
        if (!panel_switching_) run_guarded(command);
    });
}

template <class Sender, class Signal>
void App::_on_entry(Sender* sender, Signal signal, std::string key, std::function<void()> apply)
{
    connect(sender, signal, this, [this, key = std::move(key), apply = std::move(apply)] {
        if (!panel_switching_) _apply_entry(key, apply);
    });
}

}  // namespace lumeva
