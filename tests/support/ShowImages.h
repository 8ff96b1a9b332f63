#pragma once

#include <string>
#include <vector>

// One image load of the show's start-up: the path a loader was asked to open, whether the loader is a pixel
// map (which reports nothing when the image is bad) and the index of the scene whose Init asked.
struct ImageLoad {
    std::string path;
    bool pixelMap;
    int scene;
};

// Every image load of the scene table's Init, in show order, as the loaders saw them: recorded once per
// test binary by initialising every scene in an empty directory. So the list follows the scenes and never
// goes stale.
const std::vector<ImageLoad>& ShowImageLoads();

// The distinct paths of ShowImageLoads, in the order of their first load.
std::vector<std::string> ShowImagePaths();

// What the loaders print at start-up when no image can be decoded: "No such texname: " and the path for
// every load that is not a pixel map's, in load order; pixel maps print nothing.
std::string MessagesForUndecodableImages(const std::vector<ImageLoad>& loads);
