/*
 * Shows a finished level's result and hands over to the next level. SetResult writes times, stars
 * and weapon rows, using static helpers that build the text apart from any drawing. Each text is
 * padded to a fixed number of letters before it becomes a label sprite. SetInfo stores the outcome
 * and shows the panel; OnContinue works only while it is visible.
 */
#include "ui/game_over_panel.hpp"

#include <algorithm>
#include <cstdio>

#include "ui/pixel_text.hpp"

namespace {

std::string Seconds(double seconds) {
    char text[32];
    // The clamp bounds the text at "99999.0 S", well inside the buffer.
    std::snprintf(text, sizeof text, "%.1f S", std::clamp(seconds, 0.0, 99999.0));
    return text;
}

std::string Padded(std::string text, std::size_t letters) {
    // Only ever lengthens: a text longer than the field is kept whole.
    text.resize(std::max(text.size(), letters), ' ');
    return text;
}

// In the middle of a field of `letters`.
std::string Centred(const std::string& text, std::size_t letters) {
    // Eleven letters in a field of 21 get 5 spaces before and 5 after; an odd space left over goes
    // after.
    const std::size_t margin = letters > text.size() ? (letters - text.size()) / 2 : 0;
    return Padded(std::string(margin, ' ') + text, letters);
}

void Write(engine::Image& label, const std::string& field, engine::Color fill, engine::Color outline,
           int pixel) {
    label.SetSprite(ui::LabelSprite(label.Owner().Name(), field, fill, outline, pixel));
    // Needed for a weapon row that an earlier, shorter result switched off.
    label.SetEnabled(true);
}

}  // namespace

void GameOverPanel::SetInfo(bool _isWin) {
    isWin = _isWin;
    Show();
}

void GameOverPanel::SetResult(const LevelResult& result) {
    constexpr engine::Color kText{1, 1, 0.94f, 1}, kInk{0.1f, 0.12f, 0.2f, 1}, kGold{1, 0.86f, 0.3f, 1};
    if (timeLabel) Write(*timeLabel, Centred(TimeText(result), kLineLetters), kText, kInk, kLinePixel);
    if (bestLabel) Write(*bestLabel, Centred(BestText(result), kLineLetters), kGold, kInk, kLinePixel);
    if (newBestLabel) newBestLabel->SetEnabled(result.newBest);
    for (std::size_t i = 0; i < stars.size(); ++i)
        stars[i]->SetColor(static_cast<std::int32_t>(i) < result.stars ? kStarLit : kStarUnlit);
    // Asks for no more weapons than there are rows, so entry i belongs to row i.
    const std::vector<WeaponType> used = WeaponsUsed(result.byWeapon, weaponRows.size());
    for (std::size_t i = 0; i < weaponRows.size(); ++i) {
        engine::Image& row = *weaponRows[i];
        if (i < used.size()) {
            const LevelRecord::Tally& tally = result.byWeapon.at(static_cast<std::size_t>(used[i]));
            Write(row, Padded(WeaponRowText(used[i], tally), kWeaponLetters), kText, kInk, kWeaponPixel);
        } else {
            row.SetSprite(nullptr);
            row.SetEnabled(false);
        }
    }
}

// The next level's load starts first, so its reset is under way while the panel plays out. A press
// once the panel is on its way out (the second of a double tap) is no second Continue. The level
// reached is saved as soon as it is, not only at the next pause.
void GameOverPanel::OnContinue() {
    if (!IsVisible()) return;
    nextLevel();
    profile->Save();
    Hide();
}

std::string GameOverPanel::TimeText(const LevelResult& result) {
    char par[16];
    std::snprintf(par, sizeof par, "%.0f S", std::clamp(result.parSeconds, 0.0, 99999.0));
    // 42.37 seconds against a par of 60 reads "TIME 42.4 S  PAR 60 S".
    return "TIME " + Seconds(result.seconds) + "  PAR " + par;
}

std::string GameOverPanel::BestText(const LevelResult& result) {
    // Dividing by 1000.0 keeps the fraction: 12340 ms reads 12.3 S.
    return "BEST " + Seconds(result.BestMs() / 1000.0);
}

std::string GameOverPanel::WeaponHeader() {
    // Lines up with WeaponRowText: 13 letters of name, then two right-aligned counts of 5 with a
    // space between, 11 letters like this heading.
    return Padded("WEAPON", 13) + "SHOTS  HITS";
}

std::string GameOverPanel::WeaponRowText(WeaponType weapon, const LevelRecord::Tally& tally) {
    char counts[32];
    // Capped at five figures, so a large count cannot push its column out of line.
    std::snprintf(counts, sizeof counts, "%5d %5d", std::min(tally.shots, 99999),
                  std::min(tally.hits, 99999));
    return Padded(std::string(EnumName(weapon)), 13) + counts;
}

std::vector<WeaponType> GameOverPanel::WeaponsUsed(const LevelRecord::Tallies& tallies, std::size_t rows) {
    std::vector<WeaponType> used;
    // Entry 0 is passed over. A weapon with hits but no shots still counts as used.
    for (std::size_t i = 1; i < tallies.size(); ++i)
        if (tallies[i].shots > 0 || tallies[i].hits > 0) used.push_back(static_cast<WeaponType>(i));
    // Most shots first, ties in enum order: shots of 5, 9 and 5 for types 1, 2 and 3 give 2, 1, 3.
    std::stable_sort(used.begin(), used.end(), [&tallies](WeaponType a, WeaponType b) {
        return tallies[static_cast<std::size_t>(a)].shots > tallies[static_cast<std::size_t>(b)].shots;
    });
    // Cut after sorting, so the weapons dropped are those with the fewest shots.
    if (used.size() > rows) used.resize(rows);
    return used;
}
