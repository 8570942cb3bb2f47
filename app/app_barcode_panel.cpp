#include "app/app.h"

// The barcode panel waits for the shared content filter; until then it is empty.
namespace lumeva {

void App::_build_barcode_panel() {}
void App::sync_barcode_editor_from_object()
{
    if (const LayoutObject* obj = _selected_of(ObjectType::BARCODE)) _fill_rotation_row(*obj);
}
void App::update_barcode_missing_label(const LayoutObject*) {}
void App::apply_barcode_content() {}
void App::apply_barcode_type(const QString&) {}
void App::apply_barcode_show_text() {}
void App::barcode_font_change(int) {}
void App::apply_barcode_font_entry() {}
void App::barcode_toggle_background() {}
void App::barcode_toggle_invert() {}
void App::scan_barcode_with_camera() {}

}  // namespace lumeva
