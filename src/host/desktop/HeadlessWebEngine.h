#pragma once
// Real web pages for the headless host, when a display is there (a desktop, or
// `xvfb-run`): each web view's page lives in an undecorated window of its own,
// the view's size times the screen's scale with the page zoomed by that scale,
// so the page lays out at the view's width in points and snapshots come at the
// screen's scale with all their detail. Without a display web views have no
// engine and every load fails, as in a build without WebKit.
//
// The headless clock is virtual; the engine is not. Scripts let it work with
// `wait-load` (and `wait`, for its other answers), which pump GLib's main
// context in real time.

namespace lv {

// Installs the engine factory and the pump; GTK starts with the first web view
// that needs an engine.
void useWebKitInHeadlessHost();

}  // namespace lv
