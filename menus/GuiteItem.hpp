#pragma once
// One step of the new-player guide. Positions are anchored positions in the overlay's
// 1290 x 2796 reference layout, origin at the screen centre, y up; x = -1000 or y = -4440 is
// off-screen (no finger, no text).
#include <string>
#include <utility>

enum class FingerType { IDLE = 0, MOVE = 1 };

class GuiteItem {
 public:
  int id;  // a label only: steps are addressed by their list position
  float dexPosX, dexPosY;
  std::string desText;
  FingerType fingerType;
  float fingerPos1X, fingerPos1Y;
  float fingerPos2X, fingerPos2Y;  // MOVE only
  bool showMask;
  float maskRadius;              // never read
  float centerPosX, centerPosY;  // where a rectangular hole's object goes
  bool showCircle;
  float circlePos1X, circlePos1Y;
  float circleRange;  // never read: a circular hole always has radius 200
  int circleType;     // 0 circular, anything else rectangular
  float quaX2, quaY2;
  bool showAnyNest;
  std::string showAnyNestText;

  GuiteItem(int id_, float dexPosX_, float dexPosY_, std::string desText_, FingerType fingerType_, float fingerPos1X_,
            float fingerPos1Y_, float fingerPos2X_, float fingerPos2Y_, bool showMask_, float maskRadius_,
            float centerPosX_, float centerPosY_, bool showCircle_, float circlePos1X_, float circlePos1Y_,
            float circleRange_, int circleType_, float quaX2_, float quaY2_, bool showAnyNest_,
            std::string showAnyNestText_)
      : id(id_),
        dexPosX(dexPosX_),
        dexPosY(dexPosY_),
        desText(std::move(desText_)),
        fingerType(fingerType_),
        fingerPos1X(fingerPos1X_),
        fingerPos1Y(fingerPos1Y_),
        fingerPos2X(fingerPos2X_),
        fingerPos2Y(fingerPos2Y_),
        showMask(showMask_),
        maskRadius(maskRadius_),
        centerPosX(centerPosX_),
        centerPosY(centerPosY_),
        showCircle(showCircle_),
        circlePos1X(circlePos1X_),
        circlePos1Y(circlePos1Y_),
        circleRange(circleRange_),
        circleType(circleType_),
        quaX2(quaX2_),
        quaY2(quaY2_),
        showAnyNest(showAnyNest_),
        showAnyNestText(std::move(showAnyNestText_)) {}
};
