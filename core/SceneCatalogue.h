#pragma once
// The scenes of the game, their build-list positions, and the levels of each mode.

namespace loadspot {

struct SceneCatalogue {
  // Position 0 is the splash and consent scene, position 1 the menu.
  static constexpr int FirstScenePosition = 0;
  static constexpr int MainPosition = 1;
  static constexpr const char* Main = "Main";
  static constexpr const char* CarTransfer = "CarTransfer";
  static constexpr const char* BikeTransport = "BikeTransport";
  static constexpr const char* Parking = "Parking";
  static constexpr const char* BikeParking = "BikeParking";

  static constexpr int CarTransferLevels = 20;
  static constexpr int BikeTransportLevels = 20;
  static constexpr int ParkingLevels = 50;
  static constexpr int BikeParkingLevels = 50;

  // Mode numbers as stored under "Mode_Select".
  static constexpr int ModeCarTransport = 1;
  static constexpr int ModeBikeTransport = 2;
  static constexpr int ModeCarParking = 3;
  static constexpr int ModeBikeParking = 4;
};

}  // namespace loadspot
