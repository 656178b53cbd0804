// One object of the real start-up scene, as JSON text, so a test builds exactly what the game ships.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace adstest {

inline std::string StartupObject(const std::string& name) {
  std::ifstream in(std::filesystem::path(DOSSIER_ASSETS_DIR) / "scenes" / "Startup.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_object() && scene.contains("objects")) {
    for (const auto& object : scene["objects"]) {
      if (object.value("name", "") == name) return object.dump();
    }
  }
  ADD_FAILURE() << "no object " << name << " in Startup.json";
  return "{}";
}

}  // namespace adstest
