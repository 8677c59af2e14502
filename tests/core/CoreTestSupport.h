#pragma once
// A game core on a fresh profile: a private data directory (the real SQLite store) and,
// when a test gives tables, a private resource root holding them.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "support/EngineConfigIn.h"
#include "support/TempDirectory.h"

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"

using namespace slowshot;


/// Writes `tables` (resource path without extension -> text) under `root` as .csv files.
inline void WriteTables(const std::filesystem::path& root, const std::map<std::string, std::string>& tables) {
    for (const auto& [path, text] : tables) {
        std::filesystem::path file = root / (path + ".csv");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
}

/// Small tables with known content: guns 0-5 (pistol 0 premium by position, 1 the
/// starting pistol, 2 an automatic gun, 3 a premium-category gun, 4 and 5 normal pistols).
inline std::map<std::string, std::string> SmallTables() {
    return {
        {"Config/DataGun",
         "ID,TypeOfGuns,NameGuns,DamageGuns,MagazuneGuns,ModeOfGuns,NumberSkin,2Hand\n"
         "0,Pistols,Eagle,40,7,Single,3,1\n"
         "1,Pistols,Service,20,12,Single,3,1\n"
         "2,AutomaticGuns,Titan,30,30,Auto,2,0\n"
         "3,PremiumGuns,Dragon,50,12,Burst,3,0\n"
         "4,Pistols,Compact,18,15,Single,2,1\n"
         "5,Pistols,Marksman,32,10,Single,4,1"},
        {"Config/DataOutfit",
         "ID,Name,TypeOfOutfits\n0,Runner,BaseSkins\n1,Bandana,CoinSkins\n2,Agent,PremiumSkins\n3,Scout,CoinSkins\n"
         "4,Biker,BaseSkins\n5,a,CoinSkins\n6,b,CoinSkins\n7,c,CoinSkins\n8,d,CoinSkins\n9,e,CoinSkins\n10,f,CoinSkins\n"
         "11,Ninja,CoinSkins"},
        {"Config/DataShopGuns", "LevelActive,IDSkin1,IDSkin2,IDSkin3,IndexAds\n4,4,2,2,1\n7,5,2,2,2\n9,4,2,2,7\n41,4,2,2,1"},
        {"Config/DataLevelLuckyGun", "5, 10,x,20"},
        {"Config/DataLevelLuckyOutfit", "8"},
        {"Config/DataLevelSpinSkinGun", "11,12"},
    };
}

/// One run of the game on a fresh profile in a private directory.
class CoreRun {
public:
    explicit CoreRun(const std::filesystem::path& data, const std::filesystem::path* resources = nullptr)
        : engine(Config(data, resources)) {}
    engine::Engine engine;
    engine::SettingsStore& store() { return engine.settings(); }
    GameManager& gm() { return *GameManager::Instance(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60.0f);
    }

private:
    static engine::EngineConfig Config(const std::filesystem::path& data, const std::filesystem::path* resources) {
        engine::EngineConfig c = ConfigIn(data);
        if (resources) c.resourceRoot = *resources;
        return c;
    }
};
