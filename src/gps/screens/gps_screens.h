// The GPS screens: their control ids (for whoever drives them, tests included) and their
// registration with the screen kit.
//
// Opened by number:
//   dlg::gpsView    param: a tee of the open round's course (cmd::gps too: the hole view passes
//                   its shown tee); the round's current hole, else its last scored one. Result 1.
//   dlg::gpsSurvey  param: the hole index within the GPS view's working record; opened from the
//                   view only (alone it works on the open round's course and saves on Done).
//   dlg::gpsSetup   param: unused; writes the GPS settings on Done; result 1 on Done.
#pragma once

#include "platform/window.h"

namespace cb {

// The painted class of the green, the fairway and the marker badges: it draws by control id.
inline constexpr const char* kGpsGraphicClass = "GpsGraphic";
// The view's two status icons: "DGPS" and the activity dot that moves on each tick.
inline constexpr const char* kGpsStatusClass = "GpsStatus";

namespace ids::gpsView {
inline constexpr int green = 4095;
inline constexpr int fairway = 4096;
inline constexpr int badge100 = 4097;
inline constexpr int badge150 = 4098;
inline constexpr int badge200 = 4099;
inline constexpr int title = 4100;
inline constexpr int backLabel = 4101;
inline constexpr int back = 4102;
inline constexpr int centerLabel = 4103;
inline constexpr int center = 4104;
inline constexpr int frontLabel = 4105;
inline constexpr int front = 4106;
inline constexpr int marker100 = 4107;
inline constexpr int marker150 = 4108;
inline constexpr int marker200 = 4109;
inline constexpr int objectLabel1 = 4110;  // to 4112
inline constexpr int object1 = 4113;       // to 4115
inline constexpr int shotLabel = 4116;
inline constexpr int shot = 4117;
inline constexpr int satellitesLabel = 4118;
inline constexpr int satellites = 4119;
inline constexpr int differential = 4120;  // GpsStatus
inline constexpr int activity = 4121;      // GpsStatus
inline constexpr int noData = 4122;
inline constexpr int tick = 1;  // the once-a-second timer
// The "Record ..." shortcuts of the menu: 4130 + the user point (GpsUserPoint).
inline constexpr int recordPoint0 = 4130;
constexpr int objectLabel(int n) { return objectLabel1 + n; }
constexpr int object(int n) { return object1 + n; }
constexpr int recordCommand(int point) { return recordPoint0 + point; }
}  // namespace ids::gpsView

namespace ids::gpsSurvey {
inline constexpr int title = 4150;
inline constexpr int point = 4151;  // spinner of the nine user points
inline constexpr int recordedLabel = 4152;
inline constexpr int recordedLatitude = 4153;
inline constexpr int recordedLongitude = 4154;
inline constexpr int labelLabel = 4155;
inline constexpr int label = 4156;  // an object's label, at most 15 characters
inline constexpr int currentLabel = 4157;
inline constexpr int currentLatitude = 4158;
inline constexpr int currentLongitude = 4159;
inline constexpr int distanceLabel = 4160;
inline constexpr int distance = 4161;
inline constexpr int satellitesLabel = 4162;
inline constexpr int satellites = 4163;
inline constexpr int differential = 4164;  // GpsStatus
inline constexpr int activity = 4165;      // GpsStatus
inline constexpr int tick = 1;
}  // namespace ids::gpsSurvey

namespace ids::gpsSetup {
inline constexpr int deviceLabel = 4170;
inline constexpr int device = 4171;  // spinner: item data is the GpsDevice value
inline constexpr int portLabel = 4172;
inline constexpr int port = 4173;  // spinner: item data is the port number
inline constexpr int multiplexer = 4174;
inline constexpr int keepOpen = 4175;
inline constexpr int noSuspend = 4176;
inline constexpr int test = 4177;        // button: try the chosen receiver
inline constexpr int testResult = 4178;  // what the try found
inline constexpr int path = 4179;        // the chosen port's device; typed for "Other device"
inline constexpr int tick = 1;
}  // namespace ids::gpsSetup

// Paints the controls of the GpsGraphic class by id (the gallery and tests paint them too).
void paintGpsGraphic(Window* dialog, int id, Painter& p);

void registerGpsScreens();

}  // namespace cb
