// The skeleton contact-sheet preview as its own program (the same as
// `slowshot --preview-skeleton ...`); options in engine/anim/SkeletonPreview.h.
#include "engine/anim/SkeletonPreview.h"

int main(int argc, char** argv) { return engine::RunSkeletonPreview(argc, argv); }
