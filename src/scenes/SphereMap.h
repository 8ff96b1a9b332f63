#pragma once

struct SurfaceVertex;

// Sphere-map texture coordinates for the metaball surface, from its normals in eye space, as OpenGL's
// GL_SPHERE_MAP generation makes them. A GL without that generation computes them here, with the same
// formula.
void SetUpSphereMap(); // once for the program
void BeginSphereMap(); // before the surface is emitted, with its model-view matrix current
void EndSphereMap();   // after it
// One cell's triangles of the surface, in white, inside glBegin/glEnd.
void EmitSphereMapped(const SurfaceVertex* vertices, int count);
