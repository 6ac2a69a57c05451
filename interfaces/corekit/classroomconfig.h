#pragma once
// Keys of the classroom's configuration.

namespace ClassroomConfig {

// Places on the classroom toolbar.
enum ToolbarButton {
    ButtonVNC = 1,
};

} // namespace ClassroomConfig
