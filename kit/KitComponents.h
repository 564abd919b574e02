#pragma once

namespace BramwickKit {

/// The kit's components by the names scene files use.
void RegisterKitComponents();

} // namespace BramwickKit
