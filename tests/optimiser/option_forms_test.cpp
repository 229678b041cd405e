// The command line's forms of variables and goals.
#include <gtest/gtest.h>

#include "optimiser/option_forms.h"

// Every form is read without a model in the store, so this covers the syntax and the order of the
// bounds, not whether an element exists or the bounds hold its present value.
TEST(OptionForms, VariablesReadIntoTheirFields) {
  struct Case {
    std::string Form;
    VariableKind Kind;
    int First, Last, Axis;
    long double Min, Max;
  };
  // Fields a form does not mention are expected to be 0. The comparisons below are exact, hence
  // the L suffixes: where long double is wider than double, a value read as a double would not
  // equal 0.9L.
  const Case cases[] = {
      {"length:2:0.9,1.1", VariableKind::WireLength, 2, 0, 0, 0.9L, 1.1L},
      {"node:3:z:-1.5,2", VariableKind::NodeCoordinate, 3, 0, 2, -1.5L, 2},
      {"spacing:1-4:y:-0.2,0.3", VariableKind::Spacing, 1, 4, 1, -0.2L, 0.3L},
      {"radius:0:0.001,0.01", VariableKind::Radius, 0, 0, 0, 0.001L, 0.01L},
  };
  for (const Case& c : cases) {
    // A new Variable for each form, so that no field is carried over from the form before.
    Variable v;
    std::string problem;
    ASSERT_TRUE(ReadVariable(c.Form, v, problem)) << c.Form << ": " << problem;
    EXPECT_EQ(v.Kind, c.Kind) << c.Form;
    EXPECT_EQ(v.First, c.First) << c.Form;
    EXPECT_EQ(v.Last, c.Last) << c.Form;
    EXPECT_EQ(v.Axis, c.Axis) << c.Form;
    EXPECT_EQ(v.Min, c.Min) << c.Form;
    EXPECT_EQ(v.Max, c.Max) << c.Form;
  }
  // In turn: no bounds, an element that is no number, an unknown axis, one element where a range
  // such as 1-4 is needed, a lower bound above the upper, an unknown kind, and a third bound.
  for (const char* bad : {"length:2", "length:x:1,2", "node:1:w:0,1", "spacing:3:x:0,1", "radius:0:2,1",
                          "height:0:1,2", "length:0:1,2,3"}) {
    Variable v;
    std::string problem;
    EXPECT_FALSE(ReadVariable(bad, v, problem)) << bad;
    EXPECT_FALSE(problem.empty()) << bad;
  }
}

TEST(OptionForms, GoalsReadIntoTheirFieldsWithTheirWeights) {
  struct Case {
    std::string Form;
    GoalKind Kind;
    long double F1, F2;
    int Points;
    long double Target, TargetX, Theta, Phi, Weight;
    GainOver Over = GainOver::Direction;
  };
  // A weight left out reads as 1, and a direction left out as theta 90, phi 0. In
  // "impedance:14.2:50,-5@3" the target is R = 50 and X = -5 with weight 3.
  const Case cases[] = {
      {"vswr:144,146,11:2", GoalKind::Vswr, 144, 146, 11, 2, 0, 90, 0, 1},
      {"vswr:14.2,14.2,1:1.5", GoalKind::Vswr, 14.2L, 14.2L, 1, 1.5L, 0, 90, 0, 1},
      {"impedance:14.2:50,-5@3", GoalKind::Impedance, 14.2L, 0, 1, 50, -5, 90, 0, 3},
      {"resonance:29", GoalKind::Resonance, 29, 0, 1, 0, 0, 90, 0, 1},
      {"gain:145:80,0@0.5", GoalKind::Gain, 145, 0, 1, 0, 0, 80, 0, 0.5L},
      {"gain:145:cuts", GoalKind::Gain, 145, 0, 1, 0, 0, 90, 0, 1, GainOver::DeckCuts},
      {"gain:145:theta=60@2", GoalKind::Gain, 145, 0, 1, 0, 0, 60, 0, 2, GainOver::ThetaCut},
      {"gain:145:phi=-90", GoalKind::Gain, 145, 0, 1, 0, 0, 90, -90, 1, GainOver::PhiCut},
      {"fb:145:15", GoalKind::FrontToBack, 145, 0, 1, 15, 0, 90, 0, 1},
      {"efficiency:7:90", GoalKind::Efficiency, 7, 0, 1, 90, 0, 90, 0, 1},
  };
  for (const Case& c : cases) {
    Goal g;
    std::string problem;
    ASSERT_TRUE(ReadGoal(c.Form, g, problem)) << c.Form << ": " << problem;
    EXPECT_EQ(g.Kind, c.Kind) << c.Form;
    EXPECT_EQ(g.F1, c.F1) << c.Form;
    // F2 and Points are compared for VSWR alone; the 0 and 1 in the other rows only fill the
    // table.
    if (c.Kind == GoalKind::Vswr) {
      EXPECT_EQ(g.F2, c.F2);
      EXPECT_EQ(g.Points, c.Points);
    }
    EXPECT_EQ(g.Target, c.Target) << c.Form;
    EXPECT_EQ(g.TargetX, c.TargetX) << c.Form;
    EXPECT_EQ(g.Theta, c.Theta) << c.Form;
    EXPECT_EQ(g.Phi, c.Phi) << c.Form;
    EXPECT_EQ(g.Weight, c.Weight) << c.Form;
    EXPECT_EQ(g.Over, c.Over) << c.Form;
  }
  // The words pin down which check refused the form. "--goal takes" stands for a form that could
  // not be read, a weight of 0 included; the others were read but have a value out of range. A
  // single point needs equal frequencies, as in 14.2,14.2,1 above, and 202 is one past the most
  // points allowed.
  const std::pair<const char*, const char*> refused[] = {
      {"vswr:146,144,11:2", "upper frequency"},
      {"vswr:144,146,1:2", "from a frequency to itself"},
      {"vswr:144,146,202:2", "1 to 201 points"},
      {"vswr:144,146,5:0.5", "at least 1"},
      {"fb:145:-3", "above 0 dB"},
      {"efficiency:7:120", "at most 100"},
      {"resonance:0", "between 0.000001"},
      {"gain:145:200,0", "theta 0 to 180"},
      {"gain:145:theta=200", "theta 0 to 180"},
      {"gain:145:phi=", "--goal takes"},
      {"gain:145:cut", "--goal takes"},
      {"resonance:29@0", "--goal takes"},
      {"swr:14:2", "--goal takes"},
  };
  for (const auto& [form, words] : refused) {
    Goal g;
    std::string problem;
    EXPECT_FALSE(ReadGoal(form, g, problem)) << form;
    EXPECT_NE(problem.find(words), std::string::npos) << form << ": " << problem;
  }
}
