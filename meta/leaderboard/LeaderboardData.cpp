/*
 * Turns the leaderboard's JSON records into ready-to-draw tables. The reflection blocks map JSON
 * keys to struct fields, and the loaders read the records through Engine::Assets, fill gaps from
 * built-in values, paint the records into images and register the textures in the world's
 * MaterialLibrary. Rows later pick from the resulting LeaderboardData by index. Leagues take a
 * separate path: their records are loaded first, and a badge is painted when PaintLeagueIcon is
 * called for one.
 */
#include "meta/leaderboard/LeaderboardData.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/JsonGlm.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Texture.h"

namespace UI::Leaderboard {
// These records sit inside other reflected records (shapes in a country, a badge in a league), so
// they need JSON conversions of their own. The lines stand in the types' namespace because
// nlohmann::json finds conversions by argument-dependent lookup.
MM_JSON_VIA_REFLECTION(ArtShape)
MM_JSON_VIA_REFLECTION(PortraitData)
MM_JSON_VIA_REFLECTION(BadgeData)
MM_JSON_VIA_REFLECTION(MedalData)
MM_JSON_VIA_REFLECTION(RankSystemSettings)
}  // namespace UI::Leaderboard

namespace L = UI::Leaderboard;

// The quoted names are the JSON keys, so renaming one breaks existing data files even though the
// code still compiles.
MM_REFLECT(L::IntRange, "IntRange") {
    type.Field("min", &L::IntRange::min).Field("max", &L::IntRange::max);
}

MM_REFLECT(L::LeaderboardItemData, "LeaderboardItemData") {
    type.Field("index", &L::LeaderboardItemData::index).Field("position", &L::LeaderboardItemData::position);
}

MM_REFLECT(L::ArtShape, "ArtShape") {
    type.Field("shape", &L::ArtShape::shape)
        .Field("color", &L::ArtShape::color)
        .Field("box", &L::ArtShape::box)
        .Field("points", &L::ArtShape::points)
        .Field("count", &L::ArtShape::count)
        .Field("inner", &L::ArtShape::inner);
}

MM_REFLECT(L::CountryData, "CountryData") {
    type.Field("code", &L::CountryData::code)
        .Field("name", &L::CountryData::name)
        .Field("bands", &L::CountryData::bands)
        .Field("weights", &L::CountryData::weights)
        .Field("vertical", &L::CountryData::vertical)
        .Field("shapes", &L::CountryData::shapes);
}

MM_REFLECT(L::PortraitData, "PortraitData") {
    type.Field("style", &L::PortraitData::style)
        .Field("background", &L::PortraitData::background)
        .Field("skin", &L::PortraitData::skin)
        .Field("hair", &L::PortraitData::hair)
        .Field("shirt", &L::PortraitData::shirt)
        .Field("accent", &L::PortraitData::accent)
        .Field("hairStyle", &L::PortraitData::hairStyle);
}

MM_REFLECT(L::BadgeData, "BadgeData") {
    type.Field("color", &L::BadgeData::color)
        .Field("rim", &L::BadgeData::rim)
        .Field("accent", &L::BadgeData::accent)
        .Field("emblem", &L::BadgeData::emblem)
        .Field("stars", &L::BadgeData::stars);
}

MM_REFLECT(L::MedalData, "MedalData") {
    type.Field("color", &L::MedalData::color)
        .Field("rim", &L::MedalData::rim)
        .Field("ribbon", &L::MedalData::ribbon);
}

MM_REFLECT(L::RankSystemSettings, "RankSystemSettings") {
    type.Field("playerStartRank", &L::RankSystemSettings::playerStartRank)
        .Field("rankIncrease", &L::RankSystemSettings::rankIncrease)
        .Field("scoreIncrease", &L::RankSystemSettings::scoreIncrease);
}

MM_REFLECT(L::LeagueRecord, "LeagueRecord") {
    type.Field("leagueName", &L::LeagueRecord::leagueName).Field("icon", &L::LeagueRecord::icon);
}

// The key "highightBG" is spelled exactly like the member, and the data file has to use the same
// spelling.
MM_REFLECT(L::LeaderboardArtFile, "LeaderboardArtFile") {
    type.Field("defaultBG", &L::LeaderboardArtFile::defaultBG)
        .Field("highightBG", &L::LeaderboardArtFile::highightBG)
        .Field("rankIcons", &L::LeaderboardArtFile::rankIcons)
        .Field("playerIcons", &L::LeaderboardArtFile::playerIcons)
        .Field("playerFakeIcons", &L::LeaderboardArtFile::playerFakeIcons)
        .Field("rankSystem", &L::LeaderboardArtFile::rankSystem);
}

MM_REFLECT(L::LeaderboardNamesFile, "LeaderboardNamesFile") {
    type.Field("names", &L::LeaderboardNamesFile::names);
}

namespace UI::Leaderboard {

namespace {

// T needs a reflection block, because the registry's answer is dereferenced at once.
template <class T>
void ToJson(nlohmann::json& json, const T& value) {
    json = Engine::SerializeFields(*Engine::TypeRegistry::Instance().Of<T>(), &value);
}

// Field errors are gathered in a list, but a from_json function can report failure just by
// throwing, so the first message becomes the exception's text and the others are dropped.
template <class T>
void FromJson(const nlohmann::json& json, T& value) {
    std::vector<std::string> errors;
    Engine::DeserializeFields(*Engine::TypeRegistry::Instance().Of<T>(), &value, json, errors);
    if (!errors.empty()) throw std::runtime_error(errors.front());
}

}  // namespace

void to_json(nlohmann::json& json, const IntRange& range) {
    ToJson(json, range);
}
void from_json(const nlohmann::json& json, IntRange& range) {
    FromJson(json, range);
}
void to_json(nlohmann::json& json, const LeaderboardItemData& slot) {
    ToJson(json, slot);
}
void from_json(const nlohmann::json& json, LeaderboardItemData& slot) {
    FromJson(json, slot);
}

namespace {

// Used when Data/LeaderboardNames has no names.
const std::vector<std::string> kFallbackNames{"Alex",  "Mia",  "Jonas", "Lea",
                                              "Marco", "Yuki", "Omar",  "Sofia"};

// Used when Data/LeaderboardCountries has no countries: a plain blue flag with a white disc.
CountryData FallbackCountry() {
    CountryData c;
    c.code = "XX";
    c.name = "World";
    c.bands = {{0.25f, 0.55f, 0.85f, 1.0f}};
    // The disc's colour is not set here: it keeps ArtShape's default, white.
    ArtShape disc;
    disc.shape = "ellipse";
    disc.box = {0.36f, 0.23f, 0.64f, 0.77f};
    c.shapes = {disc};
    return c;
}

std::vector<MedalData> FallbackMedals() {
    // Index 0 is rank 1, so the order must stay gold, silver, bronze. The values of an entry are
    // colour, rim and ribbon, in MedalData's member order.
    return {{{0.96f, 0.72f, 0.18f, 1.0f}, {0.72f, 0.48f, 0.06f, 1.0f}, {0.85f, 0.25f, 0.22f, 1.0f}},
            {{0.82f, 0.84f, 0.88f, 1.0f}, {0.52f, 0.55f, 0.60f, 1.0f}, {0.20f, 0.45f, 0.80f, 1.0f}},
            {{0.85f, 0.55f, 0.30f, 1.0f}, {0.58f, 0.33f, 0.14f, 1.0f}, {0.25f, 0.62f, 0.30f, 1.0f}}};
}

// Uploads a painted image and files it in the material library under `name`. The library and the
// caller receive the same texture, so a row can hold it directly while other code finds it by
// name.
std::shared_ptr<Engine::Texture> Register(Engine::World& world, const std::string& name,
                                          Engine::Image image) {
    std::shared_ptr<Engine::Texture> texture = MakeArtTexture(std::move(image), name);
    world.Get<Engine::MaterialLibrary>().DefineTexture(name, texture);
    return texture;
}

// Paints the list in order, so entry i of the result belongs to record i and is named prefix + i,
// counting from 0. The full name also goes to the painters, which puts it in their error lines.
std::vector<std::shared_ptr<Engine::Texture>> Portraits(Engine::World& world,
                                                        const std::vector<PortraitData>& list,
                                                        const std::string& prefix) {
    std::vector<std::shared_ptr<Engine::Texture>> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string name = prefix + std::to_string(i);
        out.push_back(Register(world, name,
                               PaintShapes(PortraitShapes(list[i], name), PortraitSize, PortraitSize, name)));
    }
    return out;
}

}  // namespace

// Order matters within each table: load, replace what is empty, then paint. That keeps every list
// of the result non-empty, which the rows' random picks benefit from.
std::shared_ptr<LeaderboardData> LoadLeaderboardData(Engine::World& world, RankSystemSettings* settings) {
    Engine::Assets& assets = world.Get<Engine::Assets>();
    auto data = std::make_shared<LeaderboardData>();

    // The record starts with its member defaults, so a list the load does not fill is still empty
    // and is caught by the checks below.
    LeaderboardArtFile art;
    assets.LoadData(LeaderboardResource, art);
    data->defaultBG = art.defaultBG;
    data->highightBG = art.highightBG;
    // The length of this list also decides how many ranks show a medal: with three entries, ranks
    // 1 to 3 get one and rank 4 shows its number.
    if (art.rankIcons.empty()) {
        Engine::Log::Error(LeaderboardResource,
                           ": no \"rankIcons\"; the built-in gold, silver and bronze medals are used");
        art.rankIcons = FallbackMedals();
    }
    for (size_t i = 0; i < art.rankIcons.size(); ++i) {
        // Names and digits count ranks from 1 while the list counts from 0: i = 0 paints
        // "Leaderboard/Rank/1".
        const int rank = static_cast<int>(i) + 1;
        const std::string name = "Leaderboard/Rank/" + std::to_string(rank);
        data->rankIcons.push_back(Register(
            world, name, PaintShapes(MedalShapes(art.rankIcons[i], rank), MedalSize, MedalSize, name)));
    }
    if (art.playerFakeIcons.empty()) {
        Engine::Log::Error(LeaderboardResource, ": no \"playerFakeIcons\"; one built-in portrait is used");
        // An element built from PortraitData's defaults is the built-in portrait.
        art.playerFakeIcons.emplace_back();
    }
    if (art.playerIcons.empty()) {
        Engine::Log::Error(LeaderboardResource, ": no \"playerIcons\"; one built-in portrait is used");
        art.playerIcons.emplace_back();
    }
    // The two prefixes keep the sets apart, since both number their pictures from 0.
    data->playerIcons = Portraits(world, art.playerIcons, "Leaderboard/Portrait/");
    data->playerFakeIcons = Portraits(world, art.playerFakeIcons, "Leaderboard/Avatar/");

    LeaderboardNamesFile names;
    assets.LoadData(NamesResource, names);
    // Blank names are skipped before the emptiness check, so a file holding nothing but blank
    // names also gets the built-in ones.
    for (const std::string& n : names.names)
        if (!n.empty()) data->names.push_back(n);
    if (data->names.empty()) {
        Engine::Log::Error(NamesResource, ": no \"names\"; ", kFallbackNames.size(),
                           " built-in names are used");
        data->names = kFallbackNames;
    }

    std::vector<CountryData> countries = assets.LoadDataList<CountryData>(CountriesResource, "countries");
    if (countries.empty()) {
        Engine::Log::Error(CountriesResource, ": no \"countries\"; one built-in flag is used");
        countries.push_back(FallbackCountry());
    }
    for (size_t i = 0; i < countries.size(); ++i) {
        CountryData& c = countries[i];
        // The code becomes part of the texture's name, so a blank one is replaced by the list
        // index: the third country would become "2".
        if (c.code.empty()) c.code = std::to_string(i);
        // Either part alone makes a flag, so grey is used just when both are absent.
        if (c.bands.empty() && c.shapes.empty()) {
            Engine::Log::Error(CountriesResource, ": country '", c.code,
                               "' has neither bands nor shapes; drawn grey");
            c.bands = {{0.6f, 0.6f, 0.6f, 1.0f}};
        }
        const std::string name = "Leaderboard/Flag/" + c.code;
        // The three lists grow together, once per country, so one index finds a country's flag,
        // code and name. A push must not be skipped for one of them.
        data->countryFlags.push_back(
            Register(world, name, PaintShapes(FlagShapes(c), FlagWidth, FlagHeight, name)));
        data->countryCodes.push_back(c.code);
        // A country without a name shows its code, which is no longer blank at this point.
        data->countryNames.push_back(c.name.empty() ? c.code : c.name);
    }

    // Tunables the file leaves out keep the defaults of RankSystemSettings, for example a start
    // rank of 500. The caller's struct is overwritten as a whole.
    if (settings) *settings = art.rankSystem;
    return data;
}

// Returns records without painting them. The order of the file is kept, as it is the order of the
// leagues from lowest to highest.
std::vector<LeagueRecord> LoadLeagueRecords(Engine::World& world) {
    std::vector<LeagueRecord> leagues =
        world.Get<Engine::Assets>().LoadDataList<LeagueRecord>(LeaguesResource, "leagues");
    if (leagues.empty()) {
        Engine::Log::Error(LeaguesResource, ": no \"leagues\"; one built-in league is used");
        // The badge keeps BadgeData's defaults; the name is a text term, not display text.
        LeagueRecord bronze;
        bronze.leagueName = "LeagueBronze";
        leagues.push_back(bronze);
    }
    for (size_t i = 0; i < leagues.size(); ++i)
        if (leagues[i].leagueName.empty()) {
            // The message gives the list index first and the shown number second: for i = 2 it
            // reports league 2 and the name League3.
            Engine::Log::Error(LeaguesResource, ": league ", i, " has no \"leagueName\"; it shows as League",
                               i + 1);
            leagues[i].leagueName = "League" + std::to_string(i + 1);
        }
    return leagues;
}

// Two names are in use: the league's name goes to BadgeShapes for its error lines, while the
// texture's name is built from `index`. Callers should therefore give different leagues different
// indices.
std::shared_ptr<Engine::Texture> PaintLeagueIcon(Engine::World& world, const LeagueRecord& league,
                                                 int index) {
    const std::string name = "Leaderboard/League/" + std::to_string(index);
    return Register(world, name,
                    PaintShapes(BadgeShapes(league.icon, league.leagueName), BadgeSize, BadgeSize, name));
}

}  // namespace UI::Leaderboard
