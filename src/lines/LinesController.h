#pragma once
// The line set of one machine: a component under the spin controller whose child objects
// are the pay lines. At start it takes the authored lines or generates one line for every
// combination of window points, prepares them and makes the first selection; afterwards it
// carries out every change of selection (line buttons, lines plus and minus, max bet) and
// reports the count of selected lines to the player.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/machine/Settings.h"
#include "engine/reels/ReelWindow.h"
#include "lines/LineBehavior.h"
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

    // Whether the lines make their dots only while they are shown and give them back, hidden,
    // when they are hidden again: always for generated lines (243 or 1024 of them, of which a
    // spin shows a few), on request for authored ones (which otherwise keep their dots from
    // their preparation to their end). Set before the line set is built.
    bool dotsOnDemand = false;
    bool DotsOnDemand() const { return dotsOnDemand || createAllPossibleLines; }
    // The line set's spare dots, given back by hidden lines and taken again by the next line
    // shown, so that showing and hiding lines makes and frees nothing once enough exist.
    // TakeSpareDot readies one as the sprite factory would make it, under `line` at world
    // `position` and hidden; null when there is none left.
    Goldrift::SpriteRenderer* TakeSpareDot(Goldrift::SceneObject& line, const Goldrift::SpritePtr& sprite,
                                           const Goldrift::MaterialRef& material, glm::vec3 position,
                                           int sortingLayerID, int sortingOrder);
    // A block for a dot taken: a spare one's storage, cleared.
    Goldrift::MaterialPropertyBlock TakeSpareBlock();
    // Takes back a line's dots (hidden) and their blocks, leaving both lists empty. Past
    // kMaxSpareDots the dots are destroyed instead.
    void GiveBackDots(LineBehavior::DotList& dots, std::vector<Goldrift::MaterialPropertyBlock>& blocks);
    size_t SpareDotCount() const { return spareDots_.size(); }
    static constexpr size_t kMaxSpareDots = 1024;

private:
    void GenerateLines(const std::vector<ReelWindow*>& reelWindows);
    int CountSelected() const;
    void ReportSelectedLines() const;
    // Sets the state, runs the burn, announces: the order every change of a line follows.
    static void SetSelected(LineBehavior& line, bool selected, bool burn, float delay);

    int selectedLinesCount_ = 0;
    bool built_ = false;
    std::vector<Goldrift::Handle<Goldrift::SpriteRenderer>> spareDots_;
    std::vector<Goldrift::MaterialPropertyBlock> spareBlocks_;
};

} // namespace Zorvan
