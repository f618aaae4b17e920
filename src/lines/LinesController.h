#pragma once
// The line set of one machine: a component under the spin controller whose child objects
// are the pay lines. At start it takes the authored lines or generates one line for every
// combination of window points, prepares them and makes the first selection; afterwards it
// carries out every change of selection (line buttons, lines plus and minus, max bet) and
// reports the count of selected lines to the player.
#include <vector>

#include "engine/machine/Settings.h"
#include "engine/reels/ReelWindow.h"
#include "engine/rules/LineBehavior.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/render/Sprite.h"

namespace Zorvan {

class LinesController : public Goldrift::ComponentT<LinesController> {
public:
    LinesController() = default;
    // Settings from the machine file (dotSprite comes from the scene, as a loaded sprite).
    explicit LinesController(const LinesControllerSettings& settings, bool createAllPossibleLines = false);

    // Builds and prepares the line set (BuildLines) and selects the first lines.
    void Start() override;
    // Builds and prepares the line set once: generated or authored lines, sorted, prepared.
    // The spin controller may call it before this component has started, so that it finds
    // generated lines whichever of the two starts first.
    void BuildLines();

    // Selects every line (nothing for generated lines while any is selected).
    void SelectAllLines(bool burn);
    // Selects line 1 only.
    void SelectFirstLine(bool burn);
    // Selects every line below list index number - 1; recounts.
    void SelectBottomLines(int number);
    // Deselects every line from list index `number` on; recounts.
    void DeSelectTopLines(int number);
    // One more line (the first unselected one); the count is reported in any case.
    void IncSelectedLines();
    // One line fewer (the last selected one), but never below one line.
    void DecSelectedLines();
    // A tap on a line's button: the selection becomes the run from line 1 to that line, or
    // ends just below it when it was selected (line 1 stays).
    void LineButton_Click(LineBehavior* line);

    // Every combination of one window point per reel (1-based, 0 for a reel without
    // points), the last reel turning fastest.
    static std::vector<std::vector<int>> CreateRCCombos(const std::vector<int>& counts);
    // A new child object "Line N" with a line over `raycasters`.
    LineBehavior& CreateLine(const std::vector<RayCaster*>& raycasters, int number);

    int SelectedLinesCount() const { return selectedLinesCount_; }
    // The reels whose window points generated lines cross. Empty: the reels of the spin
    // controller above this line set.
    std::vector<ReelWindow*> reels;

    bool createAllPossibleLines = false;
    bool selectAllLines = true;
    float burnDelay = 0.0f;
    std::vector<Goldrift::Handle<LineBehavior>> lines; // sorted by number
    Goldrift::SpritePtr dotSprite;
    Goldrift::MaterialRef dotMaterial;
    int dotSortingLayerID = 0;
    int dotSortingOrder = 0;
    float dotDistance = 0.4f;
    bool burnLinesAtStart = true;

private:
    void GenerateLines(const std::vector<ReelWindow*>& reelWindows);
    int CountSelected() const;
    void ReportSelectedLines() const;
    // Sets the state, runs the burn, announces: the order every change of a line follows.
    static void SetSelected(LineBehavior& line, bool selected, bool burn, float delay);

    int selectedLinesCount_ = 0;
    bool built_ = false;
};

} // namespace Zorvan
