#pragma once

// The second base of the objects that show something to the user (dialogs and alert objects).
// It holds nothing and declares nothing: it only marks the family.

namespace Archi_frame
{

class Archi_pane
{
};

} // namespace Archi_frame
