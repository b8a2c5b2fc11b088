// A design with many marked dresses for the export benchmark, made from the
// demo design beside the generated sample data.
#ifndef FIG_BENCH_WIDE_DESIGN_H
#define FIG_BENCH_WIDE_DESIGN_H

// Writes at outPath the demo design's CHARA choices with `dresses` dresses,
// all marked for output, each in its own folder and colour: dress i is the
// catalogue's dress i mod the dress count, wearing 1 to 3 of the
// catalogue's accessories in turn, so that the export reads every dress and
// accessory picture. The catalogue must be loaded (the working folder holds
// "data"). 1 on success.
int WideDesign_Write(const char *demoPath, const char *outPath, int dresses);

#endif
