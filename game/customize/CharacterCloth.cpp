/*
 * Registers the three mesh lists under their member names; bodyMesh holds Body entries, so Body
 * needs a table of its own.
 */
#include "game/customize/CharacterCloth.h"

#include "engine/core/FieldCodec.h"

void CharacterCloth::Body::Fields(engine::FieldTable<Body>& t) {
    t.Field("shirt", &Body::shirt);
    t.Field("sleeve_L", &Body::sleeve_L);
    t.Field("sleeve_R", &Body::sleeve_R);
}

void CharacterCloth::Fields(engine::FieldTable<CharacterCloth>& t) {
    t.Field("hairMesh", &CharacterCloth::hairMesh);
    t.Field("bodyMesh", &CharacterCloth::bodyMesh);
    t.Field("shortMesh", &CharacterCloth::shortMesh);
}
