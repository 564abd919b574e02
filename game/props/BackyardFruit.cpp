#include "game/props/BackyardFruit.h"

#include "engine/core/FieldCodec.h"

void BackyardFruit::Fields(engine::FieldTable<BackyardFruit>& t) {
    t.Field("JuiceContent", &BackyardFruit::JuiceContent);
}
