// The dialog facility over FLTK.
#include "shell/dialog_facility.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <string>
#include <vector>

namespace shell {
namespace {

// The layout's FLTK font (a sans font whose dialog base units are 6 x 13
// pixels at its size) in FLTK's first free font slot.
constexpr Fl_Font dialog_font = FL_FREE_FONT;
// Taken from layout 101's FLTK font at compile time (10 pixels) and used for every label, and for
// the text of edit boxes, whatever layout build receives.
constexpr int dialog_font_size = main_dialog.fltk_font.size;

void set_dialog_font(const DialogFont& font) {
  // FLTK keeps the name's pointer; a leading blank asks for the plain style.
  static const std::string name = " " + std::string(font.name);
  Fl::set_font(dialog_font, name.c_str());
}

bool display_reachable() {
  if (fl_display != nullptr) return true;
  // With a null name Xlib opens the display named by DISPLAY; a failure makes build return false.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  fl_open_display(display);
  return true;
}

// A frame whose caption underlines the letter after "&".
class CaptionFrame final : public Fl_Box {
 public:
  CaptionFrame(int x, int y, int w, int h) : Fl_Box(FL_ENGRAVED_FRAME, x, y, w, h, nullptr) {
    // SHORTCUT_LABEL makes FLTK draw "&v" as an underlined v; the caption sits top-left inside the
    // engraved frame.
    set_flag(SHORTCUT_LABEL);
    align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
  }
};

// A static text, drawn flush with its box as a Windows static text is (an
// FLTK label aligned left would lose 3 pixels each side): the wait note
// breaks into the two lines its box holds.
class StaticText final : public Fl_Box {
 public:
  StaticText(int x, int y, int w, int h, Fl_Align text_align)
      : Fl_Box(FL_NO_BOX, x, y, w, h, nullptr) {
    align(text_align | FL_ALIGN_INSIDE);
  }
  void draw() override {
    // Only the text is drawn (FL_NO_BOX), across the whole box; clipping or wrapping comes from
    // the align flags build passes.
    fl_font(labelfont(), labelsize());
    fl_color(labelcolor());
    fl_draw(label(), x(), y(), w(), h(), align(), nullptr, 0);
  }
};

void style(Fl_Widget* widget) {
  widget->labelfont(dialog_font);
  widget->labelsize(dialog_font_size);
}

}  // namespace

struct Dialog::Impl {
  // The window owns the widgets built between its construction and end().
  std::unique_ptr<Fl_Double_Window> window;
  // Each widget with its layout entry; the entries point into the layout, which must outlive the
  // dialog.
  std::vector<std::pair<Fl_Widget*, const ControlLayout*>> controls;
  // Set by end_run, read by run_modally's event loop.
  bool ended = false;
  int ended_by = 0;

  // Linear search that returns the first match, or nullptr so callers ignore unknown ids; id -1
  // finds "Noctarix Tools", the first control with no_id.
  Fl_Widget* control(int id) const {
    for (const auto& [widget, control_layout] : controls) {
      if (control_layout->id == id) return widget;
    }
    return nullptr;
  }
  static void on_widget(Fl_Widget* widget, void* data);
};

Dialog::Dialog() : impl_(std::make_unique<Impl>()) {}
Dialog::~Dialog() { release(); }

bool Dialog::build(const DialogLayout& layout) {
  if (!display_reachable()) return false;
  set_dialog_font(layout.fltk_font);
  // Width 408 units becomes (408*6+2)/4 = 612 pixels, height 140 becomes (140*13+4)/8 = 228.
  impl_->window = std::make_unique<Fl_Double_Window>(horizontal_pixels(layout.width),
                                                     vertical_pixels(layout.height));
  Fl_Double_Window& window = *impl_->window;
  window.copy_label(std::string(layout.caption).c_str());
  window.set_modal();
  // The window's callback receives Esc and the close request.
  window.callback(Impl::on_widget, this);
  for (const ControlLayout& c : layout.controls) {
    const int x = horizontal_pixels(c.x);
    const int y = vertical_pixels(c.y);
    const int w = horizontal_pixels(c.width);
    const int h = vertical_pixels(c.height);
    Fl_Widget* widget = nullptr;
    switch (c.kind) {
      case ControlKind::edit_box: {
        auto* input = new Fl_Input(x, y, w, h);
        input->textfont(dialog_font);
        input->textsize(dialog_font_size);
        // The input never calls back; its text is read when control_text asks for it.
        input->when(FL_WHEN_NEVER);
        widget = input;
        break;
      }
      case ControlKind::push_button:
        widget = new Fl_Button(x, y, w, h);
        break;
      case ControlKind::group_box:
        widget = new CaptionFrame(x, y, w, h);
        break;
      case ControlKind::static_text:
        widget = new StaticText(x, y, w, h, FL_ALIGN_LEFT | FL_ALIGN_CLIP);
        break;
      case ControlKind::wrapped_text:
        widget = new StaticText(x, y, w, h, FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
        break;
    }
    style(widget);
    // Edit boxes take no label: their text goes through value().
    if (c.kind != ControlKind::edit_box) widget->copy_label(std::string(c.text).c_str());
    // Only push buttons reach command; texts and frames stay silent.
    if (c.kind == ControlKind::push_button) widget->callback(Impl::on_widget, this);
    impl_->controls.emplace_back(widget, &c);
  }
  window.end();
  // The user cannot resize the window; move_window still can.
  window.resizable(nullptr);
  return true;
}

void Dialog::set_control_text(int id, std::string_view text) {
  Fl_Widget* widget = impl_->control(id);
  if (widget == nullptr) return;
  const std::string copy(text);
  // Edit boxes take a value of explicit length; other controls get a copied label.
  if (auto* input = dynamic_cast<Fl_Input*>(widget)) {
    input->value(copy.c_str(), static_cast<int>(copy.size()));
  } else {
    widget->copy_label(copy.c_str());
  }
}

std::string Dialog::control_text(int id) {
  std::string text;
  if (Fl_Widget* widget = impl_->control(id)) {
    if (auto* input = dynamic_cast<Fl_Input*>(widget)) {
      text.assign(input->value(), static_cast<std::size_t>(input->size()));
    } else if (widget->label() != nullptr) {
      text = widget->label();
    }
  }
  // "abc" comes back as "abc" and 253 blanks; a longer text is cut to box_text_length bytes.
  text.resize(box_text_length, ' ');
  return text;
}

void Dialog::Impl::on_widget(Fl_Widget* widget, void* data) {
  auto* dialog = static_cast<Dialog*>(data);
  if (widget == dialog->impl_->window.get()) {
    // Esc and the close request arrive as the window's callback.
    dialog->command(cancel_command_id);
    return;
  }
  for (const auto& [control, layout] : dialog->impl_->controls) {
    // Each widget appears once in controls, so a click makes one command.
    if (control == widget) dialog->command(layout->id);
  }
}

void Dialog::end_run(int id) {
  impl_->ended = true;
  impl_->ended_by = id;
}

int Dialog::run_modally() {
  // Zero when build never made a window.
  if (!impl_->window) return 0;
  // The init callback runs before show, so title, placement and raise apply before the loop
  // starts.
  dialog_initialised();
  impl_->ended = false;
  impl_->window->show();
  // Runs until end_run sets ended or Fl::wait reports an error.
  while (!impl_->ended && Fl::wait() >= 0) {
  }
  impl_->window->hide();
  // Pushes the hide to the display at once, since no further wait follows here.
  Fl::flush();
  return impl_->ended_by;
}

void Dialog::discard() {
  // Cleared first: these pointers belong to the window, whose reset deletes its child widgets.
  impl_->controls.clear();
  impl_->window.reset();
}

void Dialog::set_title(std::string_view title) {
  if (impl_->window) impl_->window->copy_label(std::string(title).c_str());
}

Rect Dialog::desktop_rect() const {
  Rect desktop{};
  // The full area of screen 0.
  Fl::screen_xywh(desktop.x, desktop.y, desktop.width, desktop.height, 0);
  return desktop;
}

Rect Dialog::window_rect() const {
  // Needs a built window.
  const Fl_Window& w = *impl_->window;
  return {w.x(), w.y(), w.w(), w.h()};
}

void Dialog::move_window(const Rect& rect) {
  impl_->window->resize(rect.x, rect.y, rect.width, rect.height);
}

void Dialog::bring_to_front() {
  impl_->window->show();  // shows and raises it in front of the console
}

}  // namespace shell
