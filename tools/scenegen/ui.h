#pragma once
// The UI builder every scene uses: rects, images, texts, buttons and panels, the driving
// controls, and the components every level HUD has. One argument order throughout: the name
// first, then the rect, then what is shown, then what it does.
//
//   ui::button("Pause", ui::rect(96, 96, 0, 0, 20, 16, 0, 0), "II", rgba(0.1, 0.1, 0.12, 0.7),
//              list({call("/Canvas:UiManager", "PauseButton")}))

#include <string>

#include "tools/scenegen/objects.h"

namespace scenegen::ui {

// Where an element sits in its parent: its size in pixels, the anchor on the parent (0 to 1,
// from the top left), the offset from the anchor in pixels, and the pivot on the element.
// The least a finger presses, and the least text size (reference pixels): 44 and 12 CSS pixels
// on a phone held sideways (844 x 390), where the game's area above the banner's strip is
// 0.4755 CSS pixels per reference pixel.
constexpr double kFinger = 93;
constexpr int kSmallestText = 26;

J rect(double w, double h, double ax = 0.5, double ay = 0.5, double ox = 0, double oy = 0,
       double px = 0.5, double py = 0.5);
J stretch();  // the whole parent

J white();
J image(J color);

// The look of buttons and panels: rounded pictures drawn in nine pieces, tinted by the Image
// colour (assets/textures, made by tools/assets/textures/make_textures.py).
inline constexpr const char* kButtonLook = "button.9.png";  // raised, with a shadow under it
inline constexpr const char* kPlateLook = "panel.9.png";    // a plate with a light rim
inline constexpr const char* kBandLook = "band.9.png";      // a title's header band
inline constexpr const char* kPadLook = "pad.9.png";        // a see-through touch pad
inline constexpr const char* kFrameLook = "frame.9.png";   // a rounded frame, clear inside
inline constexpr const char* kRoundLook = "rounded.9.png";  // plain and rounded (bars, strips)
// An image of `sprite` tinted by `color`.
J styled_image(J color, const char* sprite);
// A plate whose face, which the picture darkens, comes out about `color`: its rim lighter.
// For dark plates: a face comes out at most about 0.46 of white (bright ones take a band).
J plate(J color);
// The colour of a header band on a plate of `color`: the same hue, lighter.
J band_colour(const J& color);
// The driving pads' tint (the gear selector's unlit one too).
J pad_colour();
// `align`: "left", "right" or none (centred).
J text(const std::string& t, int size, J color = white(), const char* align = nullptr);

// An element: a named object with its rect (and the components added to it after).
J element(const std::string& name, J rect);
// An element showing a text.
J label(const std::string& name, J rect, const std::string& t, int size, J color = white());
// A coloured button with its caption on a child "Label"; `on_click` is a list of call(...).
J button(const std::string& name, J rect, const std::string& caption, J color, J on_click,
         int font = 30);
// The button the Escape key (the phone's back button) presses while it is shown.
J& on_escape(J& button);
J on_escape(J&& button);

// A panel: a hidden element over the whole screen with a backdrop of colour `dim`. Its content
// goes in as children.
J panel(const std::string& name, J dim);
// A button without bindings over its whole element: touches on it reach nothing under it.
J touch_blocker();

// The on-screen driving controls: steering on the left, brake, throttle and handbrake on the
// right, inactive until the level starts. `path` is the element's own path in the scene;
// `bikes`: they steer the transport bikes of the motorbike kit.
J driving_controls(const std::string& name, const std::string& path, bool bikes);

// The level HUD's one layout, the same in all four modes: pause ("II") and RESET at the top
// left (the parking stars under them), the countdown in the middle, the coins at the top right
// (MORE GAMES under them where a mode has it); the driving controls along the bottom; the
// panels a box in the middle with a title, a line saying why (failure) and a column of
// buttons in the same colours everywhere.
J hud_pause(J on_click);  // "Pause", hidden until the level starts; Escape presses it
J hud_reset(J on_click);  // "Reset"
// "Timer" (hidden until the level starts) with its text on the child `text_name`.
J hud_timer(const std::string& text_name);
// The time-up banner `name`, hidden, its text on the child "Text"; it lies where the panels'
// box covers it, so an opaque failure panel (hud_fail_colour) hides it.
J hud_banner(const std::string& name);
// "Coins": a coin and the total on the child "Text".
J hud_coins();
// A coin's picture (the round coin sprite in gold), for the coin counters of the menus.
J coin_icon(const std::string& name, J rect);
// A star's picture: gold when `kept`, a dim outline of one when lost.
J star_image(bool kept);
// A line of a result panel's box at `y`: "name" with its caption on the left and the text
// "Value" on the right.
J result_row(const std::string& name, double y, const std::string& caption, const std::string& value,
             J value_color);
// A row "name" of three stars "Star1" to "Star3" (gold) filling `r`.
J result_stars(const std::string& name, J r);
// The rect of the n-th (0-based) line under the coins at the top right.
J hud_top_right(int n);
J hud_go();     // colour of the buttons that go on (resume, next level)
J hud_again();  // restart
J hud_home();   // home
J hud_fail_colour();  // the failure panel's box: opaque
// A panel: the level dimmed and blocked, a box with the title. Its content goes in the box.
J hud_panel(const std::string& name, const std::string& title, J box_color);
J& hud_box(J& panel);
// A button in the n-th place of a panel's column (0 at the top), or where `r` says.
J hud_panel_button(const std::string& name, int n, const std::string& caption, J color, J on_click);
// The failure panel's line that says why the level was lost ("Reason").
J hud_fail_reason();

// The level HUD component of type `type` on /Canvas, with the fields every mode's HUD has (the
// buttons, panels, gauge and timer on the canvas, the click sound); the mode adds its own.
J level_hud(const std::string& type);
// The level's goal in a banner under the timer: typed in letter by letter as the level starts,
// held for four seconds, then the banner closes (Typing, started by TypeOnStart).
J level_goal(const std::string& message);
// The scene's sound cue (SoundsCue on the "Sounds" object): the music of `music` ("menu",
// "level") from the sound manager, and the effect players at `effects` ("/Path:AudioSource") at
// the effects volume.
J sounds_cue(const std::string& music, J effects);
// The game's music and effects players (SoundsManager), made in the start-up scene and kept for
// the whole run.
J sounds_manager();
// The player's paint from the shop on a car of the vehicle package (its "Body" child).
J player_paint();

// The level countdown of type `type`: it writes the time left to `time_text` and the time-up
// message to `time_up_text` ("/Path:Text"); `times` are the allotted seconds per slot.
J countdown(const std::string& type, const std::string& time_text, const std::string& time_up_text,
            J times);

}  // namespace scenegen::ui
