#pragma once
// The point tools of the Tools menu on an open coordinate document: intersections, chain and
// offset, projection, bearing and distance, the 3D offset, the polar stake out, the circle
// through three points, the plane equation, the arc between lines, the clothoid, the
// intermediate points and the cylinder or cone.

namespace meridan::editor {

class MRD_Editor;

// Adds the commands mnuSnijLijn, mnuSnijVlak, mnuVoetmaat2D, mnuVoetmaat3D, mnuVoetmaatVlak,
// mnuafstand, mnu3dOffset, mnuCooraf, mnuCirkel2D, mnuCirkel3D, mnuVlak, mnuCirkelboog, mnuOvergang,
// mnuIntervalGelijkeDelen, mnuIntervalVasteMaat and mnuConus (their object names), enabled for
// coordinate documents.
void installPointToolsMenu(MRD_Editor& editor);

} // namespace meridan::editor
