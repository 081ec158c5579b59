// A screen as text: reading order, captions, button numbers and the clock.
#include "view/text_view.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"
#include "driver/headless.h"

namespace lumeno::view {
namespace {

using test_support::screenJson;

platform::ResourcePack viewPack() {
  // Layout order differs from reading order on purpose.
  platform::ResourcePack pack;
  // TopLeft and TopRight share y 100, so x decides between them. PlayWord2 comes before PlayWord1
  // but lies further right, so the caption reads "Jogar agora". Settings has neither text nor a
  // label, so its name stands in. Empty, Secret and Other must leave no trace in the output.
  pack.put("screens/Fixture", screenJson(R"(
    {"name": "Bottom", "kind": "label", "rect": [20, 800, 500, 40], "text": "Bottom"},
    {"name": "TopRight", "kind": "label", "rect": [300, 100, 200, 40], "text": "Top right"},
    {"name": "TopLeft", "kind": "label", "rect": [20, 100, 200, 40], "text": "Top left"},
    {"name": "Middle", "kind": "label", "rect": [20, 200, 500, 80], "text": "Middle\nsecond line"},
    {"name": "Empty", "kind": "label", "rect": [20, 250, 500, 40], "text": ""},
    {"name": "Secret", "kind": "label", "rect": [20, 260, 500, 40], "text": "hidden", "visible": false},
    {"name": "Popup", "kind": "panel", "rect": [0, 0, 540, 960], "visible": false, "children": [
      {"name": "PopupText", "kind": "label", "rect": [20, 20, 500, 40], "text": "in a hidden panel"},
      {"name": "PopupClose", "kind": "button", "rect": [20, 60, 100, 40], "text": "Close"}]},
    {"name": "Settings", "kind": "button", "rect": [20, 600, 100, 40]},
    {"name": "PlayNow", "kind": "button", "rect": [20, 500, 300, 60], "children": [
      {"name": "PlayWord2", "kind": "label", "rect": [160, 510, 100, 40], "text": "agora"},
      {"name": "PlayWord1", "kind": "label", "rect": [30, 510, 100, 40], "text": "Jogar"}]},
    {"name": "Play", "kind": "button", "rect": [20, 300, 300, 60], "text": "Play"},
    {"name": "Word", "kind": "input", "rect": [20, 700, 500, 60], "text": "casa"},
    {"name": "Other", "kind": "input", "rect": [20, 720, 500, 60], "visible": false}
  )"));
  // The one button is hidden and there is no input, so only the label is left to print.
  pack.put("screens/Bare", screenJson(R"(
    {"name": "Only", "kind": "label", "rect": [0, 0, 100, 40], "text": "Olá"},
    {"name": "Gone", "kind": "button", "rect": [0, 50, 100, 40], "text": "Gone", "visible": false}
  )"));
  return pack;
}

TEST(TextView, ListsWhatIsShownInReadingOrder) {
  auto pack = viewPack();
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});
  game.open("Fixture");
  TextView view = formatView(game.screenName(), game.engine().drawRoots());
  // The output has sections: heading, labels, buttons, then the input. Position sorts within a
  // section only, so Bottom at y 800 is printed before Play at y 300. The second line of a label
  // is indented by two spaces, and button numbers follow reading order, not layout order.
  EXPECT_EQ(view.text,
            "== Fixture ==\n"
            "Top left\n"
            "Top right\n"
            "Middle\n"
            "  second line\n"
            "Bottom\n"
            "[1] Play\n"
            "[2] Jogar agora\n"
            "[3] Settings\n"
            "> Word: casa\n");
  ASSERT_EQ(view.buttons.size(), 3u);
  EXPECT_EQ(view.buttons[0]->name(), "Play");
  EXPECT_EQ(view.buttons[1]->name(), "PlayNow");
  EXPECT_EQ(view.buttons[2]->name(), "Settings");
  ASSERT_NE(view.input, nullptr);
  EXPECT_EQ(view.input->name(), "Word");
}

TEST(TextView, LeavesOutLabelsThatSomethingOpaqueCoversWhole) {
  platform::ResourcePack pack;
  // Under and OnIt have the same rectangle. Under comes before the white panel and vanishes
  // beneath it; OnIt is the panel's child, drawn on top, and stays. Dimmed lies whole inside
  // Shade, whose alpha is only CC. Beside runs from y 470 to 510, across the panel's lower edge at
  // 480.
  pack.put("screens/Covered", screenJson(R"(
    {"name": "Under", "kind": "label", "rect": [20, 100, 200, 40], "text": "under the panel"},
    {"name": "Dimmed", "kind": "label", "rect": [20, 600, 200, 40], "text": "under the dimming"},
    {"name": "Shade", "kind": "panel", "rect": [0, 500, 540, 460], "background": "#000000CC"},
    {"name": "Panel", "kind": "image", "rect": [0, 0, 540, 480], "background": "#FFFFFF", "children": [
      {"name": "OnIt", "kind": "label", "rect": [20, 100, 200, 40], "text": "on the panel"}]},
    {"name": "Beside", "kind": "label", "rect": [300, 470, 200, 40], "text": "half out"}
  )"));
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});
  game.open("Covered");
  // The opaque panel hides what it covers whole; a see-through shade or a
  // label only partly under it leaves the text readable.
  EXPECT_EQ(formatView(game.screenName(), game.engine().drawRoots()).text,
            "== Covered ==\n"
            "on the panel\n"
            "half out\n"
            "under the dimming\n");
}

TEST(TextView, FollowsVisibilityChanges) {
  auto pack = viewPack();
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});
  game.open("Fixture");
  // Showing the panel brings its children with it: PopupText and PopupClose are not marked hidden
  // themselves, only their parent is.
  game.element("Popup").setActive(true);
  // Other is hidden from the start, so without Word no input is shown and the prompt line goes
  // too.
  game.element("Word").setActive(false);
  TextView view = formatView(game.screenName(), game.engine().drawRoots());
  EXPECT_NE(view.text.find("in a hidden panel\n"), std::string::npos) << view.text;
  EXPECT_NE(view.text.find("[1] Close\n"), std::string::npos) << view.text;
  EXPECT_EQ(view.input, nullptr);
  EXPECT_EQ(view.text.find("> "), std::string::npos) << view.text;
}

TEST(TextView, ScreenWithoutButtonsOrInput) {
  auto pack = viewPack();
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});
  game.open("Bare");
  TextView view = formatView(game.screenName(), game.engine().drawRoots());
  // Empty sections print nothing, not even a blank line.
  EXPECT_EQ(view.text, "== Bare ==\nOlá\n");
  EXPECT_TRUE(view.buttons.empty());
  EXPECT_EQ(view.input, nullptr);
}

TEST(TextView, ListsTheLetterTilesAsOneLine) {
  platform::ResourcePack pack;
  // The word has four letters: Ç and Ã count as one each, although each takes two bytes in UTF-8.
  // Rules spans the whole canvas and starts hidden.
  pack.put("screens/Level", screenJson(R"(
    {"name": "TextWordActive", "kind": "label", "rect": [20, 150, 500, 80], "text": "MAÇÃ"},
    {"name": "Entrada", "kind": "input", "rect": [40, 250, 330, 64], "text": "ma"},
    {"name": "Ok", "kind": "button", "rect": [385, 250, 115, 64], "text": "OK"},
    {"name": "Rules", "kind": "image", "rect": [0, 0, 540, 960], "background": "#000000CC",
     "visible": false, "children": [
      {"name": "RulesOk", "kind": "button", "rect": [150, 600, 240, 80], "text": "Entendi"}]}
  )"));
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});
  game.open("Level");
  // The letters line stands between the buttons and the input, and lists the word's letters in
  // order.
  EXPECT_EQ(formatView(game.screenName(), game.engine().drawRoots()).text,
            "== Level ==\n"
            "MAÇÃ\n"
            "[1] OK\n"
            "letters: M A Ç Ã\n"
            "> Entrada: ma\n");
  // Under an open panel there are no tiles to list.
  game.element("Rules").setActive(true);
  // Rules has a see-through background, so the letters line goes although nothing opaque hides the
  // word.
  std::string text = formatView(game.screenName(), game.engine().drawRoots()).text;
  EXPECT_EQ(text.find("letters:"), std::string::npos) << text;
}

// The screen as the game names it: its layout's title and language, until a
// controller describes it otherwise; the letters line and the prompt speak
// that language and never give the input's element name.
TEST(TextView, ScreenReadsInItsTitleAndLanguage) {
  // Both screens share these elements, so differences in the output come from the screen's name,
  // title and language.
  const std::string board = R"(
    {"name": "TextWordActive", "kind": "label", "rect": [20, 150, 500, 80], "text": "CASA"},
    {"name": "Entrada", "kind": "input", "rect": [40, 250, 330, 64], "text": "asa"})";
  platform::ResourcePack pack;
  pack.put("screens/Plain", screenJson(board));
  // Written out as a whole object, because the title and the language stand beside the elements,
  // not among them.
  pack.put("screens/Named",
           R"({"canvas": [540, 960], "title": "Nível 3", "language": "pt", "elements": [)" + board + "]}");
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});

  game.open("Plain");
  // Plain sets neither title nor language: the heading falls back to the screen name, the letters
  // line is in English and the prompt shows the element name Entrada.
  EXPECT_EQ(formatScreen(game.engine()).text, "== Plain ==\nCASA\nletters: C A S A\n> Entrada: asa\n");
  game.open("Named");
  EXPECT_EQ(formatScreen(game.engine()).text, "== Nível 3 ==\nCASA\nletras: C A S A\n> Palavra: asa\n");
  // This changes title and language while the screen stays open; the elements are untouched, so
  // the word and the typed text read as before.
  game.engine().describeScreen(u"Level 3", "en");
  EXPECT_EQ(formatScreen(game.engine()).text, "== Level 3 ==\nCASA\nletters: C A S A\n> Word: asa\n");
  // A new load of the screen starts again from its layout.
  game.open("Named");
  EXPECT_EQ(formatScreen(game.engine()).text, "== Nível 3 ==\nCASA\nletras: C A S A\n> Palavra: asa\n");
}

// A header row as the level screen has it: the clock's three labels touch end to end.
platform::ResourcePack clockPack() {
  platform::ResourcePack pack;
  // Min, Colon and Sec meet at x 262 and x 272, while gaps of 38 and 48 keep Level and Medals
  // apart from them. Panel is not marked hidden and so is shown on opening: a test that wants the
  // board has to hide it first.
  pack.put("screens/Board", screenJson(R"(
    {"name": "Level", "kind": "label", "rect": [16, 24, 172, 48], "text": "nivel:1"},
    {"name": "Min", "kind": "label", "rect": [226, 24, 36, 48], "text": "0"},
    {"name": "Colon", "kind": "label", "rect": [262, 24, 10, 48], "text": ":"},
    {"name": "Sec", "kind": "label", "rect": [272, 24, 42, 48], "text": "58"},
    {"name": "Medals", "kind": "label", "rect": [362, 24, 170, 48], "text": "x0"},
    {"name": "Word", "kind": "input", "rect": [40, 252, 330, 64]},
    {"name": "Ok", "kind": "button", "rect": [385, 252, 115, 64], "text": "OK"},
    {"name": "Rules", "kind": "button", "rect": [6, 824, 83, 64], "text": "Regras"},
    {"name": "Shop", "kind": "button", "rect": [95, 824, 83, 64], "text": "Loja"},
    {"name": "Panel", "kind": "image", "rect": [0, 0, 540, 960], "background": "#000000CC", "children": [
      {"name": "Got", "kind": "button", "rect": [150, 640, 240, 76], "text": "Entendi"}]},
    {"name": "Banner", "kind": "panel", "rect": [0, 900, 540, 60], "children": [
      {"name": "BannerText", "kind": "label", "rect": [0, 900, 540, 60], "text": "see-through"}]}
  )"));
  return pack;
}

TEST(TextView, ReadsTheClockAsOneTokenOnALineOfItsOwn) {
  auto pack = clockPack();
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});
  game.open("Board");
  game.element("Panel").setActive(false);
  TextView view = formatView(game.screenName(), game.engine().drawRoots());
  // Cutting at the first bracket leaves the heading and the labels. The whole header row has y 24,
  // yet the level, the clock and the medals each get a line.
  EXPECT_EQ(view.text.substr(0, view.text.find("[")), "== Board ==\nnivel:1\n0:58\nx0\nsee-through\n");
  EXPECT_EQ(view.clock, "0:58");

  // The clock alone leaves the steady part as it was; anything else changes it.
  game.element("Sec").text = u"57";
  // The full text carries the clock and changes with it; steady is the part to compare when a tick
  // should not count as a change.
  TextView later = formatView(game.screenName(), game.engine().drawRoots());
  EXPECT_EQ(later.clock, "0:57");
  EXPECT_NE(later.text, view.text);
  EXPECT_EQ(later.steady, view.steady);
  // The clock still reads 0:57 here, but steady ignores it, so the difference comes from x0
  // turning into x4.
  game.element("Medals").text = u"x4";
  EXPECT_NE(formatView(game.screenName(), game.engine().drawRoots()).steady, view.steady);
  game.element("Word").text = u"lago";
  EXPECT_NE(formatView(game.screenName(), game.engine().drawRoots()).steady, later.steady);
}

TEST(TextView, ListsOnlyReachableButtonsAndKeepsTheirNumbers) {
  auto pack = clockPack();
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});
  game.open("Board");
  // Numbers are remembered here from one call to the next, so one object has to serve all the
  // calls below.
  ButtonNumbers numbers;
  auto view = [&] { return formatView(game.screenName(), game.engine().drawRoots(), 540, &numbers); };

  // The open panel covers the board: its own button only, and no input to type into.
  TextView covered = view();
  EXPECT_NE(covered.text.find("[1] Entendi\n"), std::string::npos) << covered.text;
  for (const char* hidden : {"OK", "Regras", "Loja", "> Word"})
    EXPECT_EQ(covered.text.find(hidden), std::string::npos) << hidden << "\n" << covered.text;
  EXPECT_EQ(covered.input, nullptr);
  EXPECT_EQ(covered.button(2), nullptr);

  // Closed: the board's buttons get new numbers, and 1 presses nothing.
  game.element("Panel").setActive(false);
  TextView open = view();
  // Number 1 stays with Entendi, so the board's buttons start at 2, in reading order. An empty
  // input still prints its prompt, with the space after the colon.
  EXPECT_NE(open.text.find("[2] OK\n[3] Regras\n[4] Loja\n> Word: \n"), std::string::npos) << open.text;
  // The lookup goes by printed number, not by position: Rules is 3 although it is the second
  // button listed.
  EXPECT_EQ(open.button(1), nullptr);
  ASSERT_NE(open.button(3), nullptr);
  EXPECT_EQ(open.button(3)->name(), "Rules");
  ASSERT_NE(open.input, nullptr);

  // Open again: every button keeps the number it had.
  game.element("Panel").setActive(true);
  EXPECT_NE(view().text.find("[1] Entendi\n"), std::string::npos);
  game.element("Panel").setActive(false);
  EXPECT_NE(view().text.find("[2] OK\n[3] Regras\n[4] Loja\n"), std::string::npos);

  // A new screen starts counting again.
  numbers.forget();
  EXPECT_NE(view().text.find("[1] OK\n[2] Regras\n[3] Loja\n"), std::string::npos);
}

TEST(TextView, ClockSeconds) {
  // The result is minutes times 60 plus seconds: 1:05 is 60 + 5 = 65. Seconds may have one digit
  // and are not capped at 59, so 0:60 gives 60. An empty side, a minus sign, no colon, a second
  // colon or a minute part as long as 123456 gives -1.
  const std::pair<const char*, int> cases[] = {{"0:58", 58}, {"1:05", 65}, {"0:60", 60},  {"0:2", 2},
                                               {"2:0", 120}, {"0:", -1},   {":30", -1},   {"-1:59", -1},
                                               {"x0", -1},   {"", -1},     {"1:2:3", -1}, {"123456:1", -1}};
  for (const auto& [token, seconds] : cases) EXPECT_EQ(clockSeconds(token), seconds) << token;
}

}  // namespace
}  // namespace lumeno::view
