#pragma once
// The app's tools, one catalogue row each.
//
// How to add a tool:
//  1. Put the pad in its own files under src/tools/draw, image or text: a View
//     that also implements ToolPad (editor/ToolPad.h), with the ToolPad hooks
//     it needs ("Apply" result, unapplied drawing, result on close, "Undo",
//     colour changes).
//  2. Give it a factory `std::shared_ptr<View> f(const PadRequest&)` next to it;
//     a pad that reports back keeps PadRequest::editor as its delegate.
//  3. Fill in its row in ToolCatalogRows.cpp: placement, zoom, factory, and the
//     columns that apply ("Apply" priority, colour and width, a shared pad, its
//     place in the first launch's order or the update that brings it).
// No editor or launch file changes: the editor opens, closes, applies and
// refuses, and the launch steps order the tools, through the row and ToolPad
// alone.

#include <span>

#include "editor/ToolCatalog.h"

namespace lv {

// Every tool, in tag order (tags 1 to 14).
std::span<const ToolCatalogEntry> toolCatalogRows();
// Installs toolCatalogRows() as the editor's catalogue (done at start-up).
void installToolCatalog();

}  // namespace lv
