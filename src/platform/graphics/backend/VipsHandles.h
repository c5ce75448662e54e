#pragma once
// Owners of libvips handles beyond what its C++ API already owns (VImage): byte
// blobs and regions (see OwnedHandle.h). Part of the graphics layer's
// implementation.

#include <vips/vips.h>

#include "platform/runtime/GLibHandles.h"

namespace lv {

namespace detail {
inline void unrefBlob(VipsBlob* blob) { vips_area_unref(VIPS_AREA(blob)); }
}  // namespace detail

using VipsBlobPtr = UniqueHandle<VipsBlob, detail::unrefBlob>;
using VipsRegionPtr = GObjectPtr<VipsRegion>;

}  // namespace lv
