/*
 * Hands the results screen its pattern, sweep, Smith and currents pictures; Optimise keeps its
 * null default.
 */
#include "plots/results_pictures.h"

#include "plots/current_view.h"
#include "plots/pattern_view.h"
#include "plots/sweep_view.h"

ResultsPictures PicturesOfResults() {
  ResultsPictures pictures;
  pictures.Pattern = ShowPatternPlots;
  pictures.Sweep = ShowSweepPlot;
  pictures.Smith = ShowSmithChart;
  pictures.Currents = ShowCurrents;
  return pictures;
}
