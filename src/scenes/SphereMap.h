#pragma once

struct SurfaceVertex;

// Sphere-map texture coordinates for the metaball surface, from its normals in eye space, as OpenGL's
// GL_SPHERE_MAP generation makes them. A GL without that generation computes them here, with the same
// formula.
void SetUpSphereMap(); // once for the program
void BeginSphereMap(); // before the surface is emitted, with its model-view matrix current
void EndSphereMap();   // after it
// All triangles of a frame between one BeginSurface and EndSurface: a glBegin/glEnd pair with one normal and
// one vertex call per vertex, or one vertex array where that is faster.
void BeginSurface();
void EndSurface();
// One cell's triangles of the surface, in white, between BeginSurface and EndSurface.
void EmitSphereMapped(const SurfaceVertex* vertices, int count);
