#pragma once

namespace swiftui {

// Where a container background goes; a widget's fills the whole widget, margins included.
enum class ContainerBackgroundPlacement { widget };

} // namespace swiftui
