#!/usr/bin/env bash
# Fails when C library handles are released by hand or the drawing backend leaks
# out of the graphics layer:
#  - a release call (unref, destroy, free of a GLib, Cairo, Pango, libvips,
#    librsvg, fontconfig, libplist or GStreamer handle) outside the holders that
#    own them (platform/runtime/OwnedHandle.h, GLibHandles.h,
#    graphics/backend/*Handles.h, services/GStreamerHandles.h);
#  - a Cairo or Pango header included by a header outside the graphics layer's
#    implementation (src/platform/graphics/backend) and the GTK desktop host;
#  - a graphics backend header, or a Cairo or Pango call, outside the graphics
#    layer, the desktop host and the tests of either.
set -euo pipefail
cd "$(dirname "$0")/.."

bad=0
complain() {
  echo "$1"
  bad=1
}

holders='src/platform/runtime/(OwnedHandle|GLibHandles)\.h|src/platform/graphics/backend/[A-Za-z]+Handles\.h|src/platform/services/GStreamerHandles\.h'
release='\b(g_object_unref|g_free|g_strfreev|g_bytes_unref|g_variant_unref|g_error_free|g_clear_error|g_clear_object|g_clear_pointer|g_main_loop_unref|g_main_context_unref|g_source_unref|g_source_remove|cairo_destroy|cairo_surface_destroy|cairo_pattern_destroy|cairo_font_options_destroy|pango_font_description_free|pango_font_metrics_unref|pango_layout_iter_free|vips_area_unref|plist_free|FcConfigDestroy|FcPatternDestroy|gst_object_unref|gst_caps_unref|gst_sample_unref|gst_mini_object_unref)\s*\('
# The bare GTK window the start-up benchmark measures against is a program of its
# own that uses nothing of ours (bench/startup/BareGtkWindow.cpp).
bare='^bench/startup/BareGtkWindow\.cpp:'

while IFS= read -r hit; do
  complain "$hit: released by hand; hold it in a holder (platform/runtime/OwnedHandle.h)"
done < <(grep -rnE "$release" src tests bench --include='*.cpp' --include='*.h' | grep -vE "^($holders):" |
  grep -vE "$bare" || true)

backend_users='^(src/platform/graphics/|src/host/desktop/|tests/platform/|tests/e2e/desktop/)'
while IFS= read -r file; do
  [[ "$file" =~ ^src/platform/graphics/backend/|^src/host/desktop/ ]] && continue
  while IFS= read -r inc; do
    complain "$file includes <$inc>: a public header shows no Cairo or Pango type"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\(\(cairo\|pango\)[^>]*\)>.*/\1/p' "$file")
done < <(find src -name '*.h' | sort)

while IFS= read -r hit; do
  complain "$hit: the graphics backend is private to the graphics layer"
done < <(grep -rnE '#\s*include\s*"platform/graphics/backend/' src tests bench | grep -vE "$backend_users" || true)

while IFS= read -r hit; do
  complain "$hit: draws with Cairo or Pango directly; draw through GraphicsContext"
done < <(grep -rnE '\b(cairo|pango)_[a-z_]+\s*\(' src tests bench --include='*.cpp' --include='*.h' |
  grep -vE "$backend_users" | grep -vE "$bare" || true)

if [ "$bad" -ne 0 ]; then
  echo "check-handles: see above"
  exit 1
fi
echo "check-handles: every handle has a holder and the drawing backend stays in the graphics layer"
