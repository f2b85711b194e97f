/*
 * Runs a 2D particle emitter from spawning to drawing. Update advances the live particles first
 * and then the emission clock, which hands whole particles to Spawn; the draw entry points later
 * turn the same list into pixels without changing it. A Frame, the emitter's origin and two axes,
 * links the stages: Spawn and Gravity use it to reach the simulation space, and drawing uses it
 * again for Local particles. Bad numbers are refused by the setters but replaced with defaults on
 * waking, through the same range tests.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The ranges a float setting may have. Accepts and Describe must both handle each value, so that
// the test and the message agree.
enum class Allowed { AnyNumber, FromZero, AboveZero, HalfAngle };

bool Accepts(Allowed allowed, float value) {
    // NaN and infinities fail for every range, AnyNumber included, so they cannot spread into
    // positions or the emission clock.
    if (!std::isfinite(value)) return false;
    switch (allowed) {
        case Allowed::AnyNumber: return true;
        case Allowed::FromZero: return value >= 0;
        case Allowed::AboveZero: return value > 0;
        case Allowed::HalfAngle: return value >= 0 && value <= 180;
    }
    return false;
}

const char* Describe(Allowed allowed) {
    switch (allowed) {
        case Allowed::AnyNumber: return "a number";
        case Allowed::FromZero: return "a number from 0 up";
        case Allowed::AboveZero: return "a number above 0";
        case Allowed::HalfAngle: return "a number of degrees from 0 to 180";
    }
    return "a number";
}

// Stream formatting keeps messages short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Returns the value unchanged or throws, so a setter that assigns the result keeps its old value
// when the new one is refused.
float Checked(const char* field, float value, Allowed allowed) {
    if (!Accepts(allowed, value)) {
        throw ArgumentError(std::string("ParticleSystem ") + field + " must be " + Describe(allowed) + ", not " +
                            Number(value));
    }
    return value;
}

// Why a burst cannot be used, or nullptr.
const char* BurstProblem(const ParticleBurst& burst) {
    if (!std::isfinite(burst.time) || burst.time < 0) return "its time must be a number of seconds from 0 up";
    if (burst.count < 0) return "its count must be a whole number from 0 up";
    return nullptr;
}

// The signed area of the parallelogram a and b span. For a frame's axes it is the determinant:
// zero when the emitter is flattened to a line, negative when it is mirrored.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// Where particles land on the renderer: the space around the emitter (world units, or screen
// pixels with y up inside a canvas) to renderer pixels.
struct ParticleSystem::Output {
    const Camera* camera = nullptr;  // the world; else a canvas on a screen of screenHeight pixels
    float screenHeight = 0;
    float pixelsPerUnit = 1;

    Vector2 ToPixel(Vector2 point) const {
        // Renderer pixels count y downwards, so the canvas case flips it: on a screen 720 high, y
        // = 700 lands at 20.
        return camera ? camera->WorldToPixel(point) : Vector2{point.x, screenHeight - point.y};
    }
};

void ParticleSystem::Play() {
    // A second Play must not rewind the cycle, or bursts already fired in it would fire again.
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::Stop() {
    emitting_ = false;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (count < 0) throw ArgumentError("ParticleSystem::Emit takes a count from 0 up, not " + std::to_string(count));
    // CurrentFrame runs before Spawn's body, so particles left from the other side of a canvas
    // move are gone before the free room is counted. The cycle time and rate carry are untouched.
    Spawn(count, CurrentFrame());
}

void ParticleSystem::SetDuration(float seconds) { _duration = Checked("_duration", seconds, Allowed::AboveZero); }

void ParticleSystem::SetStartLifetime(float seconds) {
    _startLifetime = Checked("_startLifetime", seconds, Allowed::FromZero);
}

void ParticleSystem::SetStartSpeed(float unitsPerSecond) {
    _startSpeed = Checked("_startSpeed", unitsPerSecond, Allowed::AnyNumber);
}

void ParticleSystem::SetStartSize(float units) { _startSize = Checked("_startSize", units, Allowed::FromZero); }

void ParticleSystem::SetGravityModifier(float modifier) {
    _gravityModifier = Checked("_gravityModifier", modifier, Allowed::AnyNumber);
}

void ParticleSystem::SetMaxParticles(int count) {
    if (count < 0) {
        throw ArgumentError("ParticleSystem _maxParticles must be a whole number from 0 up, not " +
                            std::to_string(count));
    }
    _maxParticles = count;
}

void ParticleSystem::SetRateOverTime(float particlesPerSecond) {
    _rateOverTime = Checked("_rateOverTime", particlesPerSecond, Allowed::FromZero);
}

void ParticleSystem::SetBursts(std::vector<ParticleBurst> bursts) {
    // The whole list is checked before the move, so one bad burst leaves the old list in place.
    for (size_t i = 0; i < bursts.size(); ++i) {
        if (const char* problem = BurstProblem(bursts[i])) {
            throw ArgumentError("ParticleSystem _bursts/" + std::to_string(i) + ": " + problem);
        }
    }
    _bursts = std::move(bursts);
}

void ParticleSystem::SetAngle(float degrees) { _angle = Checked("_angle", degrees, Allowed::HalfAngle); }

void ParticleSystem::SetRadius(float units) { _radius = Checked("_radius", units, Allowed::FromZero); }

void ParticleSystem::SetSimulationSpace(ParticleSimulationSpace space) {
    if (space == _simulationSpace) return;
    _simulationSpace = space;
    // Stored positions and velocities are not converted, and reading them in the other space would
    // make the particles jump.
    Clear();
}

void ParticleSystem::Awake() { CheckAuthoredValues(); }

void ParticleSystem::OnEnable() {
    if (_playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    Simulate(_useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    // Tested after the step, so particles emitted in this very frame count too.
    if (emitting_ || !particles_.empty()) World::Current().NoteMotion();
}

ParticleSystem::Frame ParticleSystem::WorldFrame() const {
    const Transform& transform = GetTransform();
    const Vector2 origin = static_cast<Vector2>(transform.Position());
    // Subtracting the origin leaves pure axis vectors that still carry rotation and scale: at
    // scale 2 without rotation they are (2, 0) and (0, 2).
    return {origin, static_cast<Vector2>(transform.TransformPoint({1, 0, 0})) - origin,
            static_cast<Vector2>(transform.TransformPoint({0, 1, 0})) - origin};
}

ParticleSystem::Frame ParticleSystem::CurrentFrame() {
    const auto placement = RenderSystem::CanvasPlacementOf(Owner());
    const bool inCanvas = placement.has_value();
    // World units and screen pixels cannot be mixed in one list, so crossing the boundary empties
    // it before the new flag is stored.
    if (inCanvas != inCanvas_) {
        particles_.clear();
        inCanvas_ = inCanvas;
    }
    if (placement) return {placement->origin, placement->xAxis, placement->yAxis};
    return WorldFrame();
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    const Frame frame = CurrentFrame();
    const Vector2 gravity = Gravity(frame);
    for (Particle& particle : particles_) {
        particle.age += seconds;
        // Velocity changes before position, so the position step already uses this step's gravity.
        // Swapping the two lines would alter every trajectory.
        particle.velocity += gravity * seconds;
        particle.position += particle.velocity * seconds;
    }
    // Removal keeps the order of the survivors, which the oldest-first promise of Particles()
    // relies on.
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    // Emission comes last, so new particles begin at age 0 and first move in the next step.
    if (emitting_) AdvanceEmission(seconds, frame);
}

void ParticleSystem::AdvanceEmission(double seconds, const Frame& frame) {
    // Authored values are checked on waking; this keeps the loop finite for one read in since.
    const double duration = _duration > 0 && std::isfinite(_duration) ? _duration : DEFAULT_DURATION;
    double remaining = seconds;
    // Each pass covers one stretch, up to the end of the step or of the cycle. With a duration of
    // 5 and the clock at 4.9, a step of 0.3 covers the last 0.1 of this cycle and then the first
    // 0.2 of the next.
    for (int cycles = 0; emitting_ && remaining > 0; ++cycles) {
        if (cycles == MAX_CYCLES_PER_STEP) {
            // The skipped time still moves the clock, keeping its phase: with a duration of 1, a
            // step of 20.5 from a cycle's start emits for 8 cycles, and the remaining 12.5 leaves
            // the clock at 0.5.
            cycleTime_ = std::fmod(cycleTime_ + remaining, duration);
            break;
        }
        const bool cycleEnds = remaining >= duration - cycleTime_;
        const double end = cycleEnds ? duration : cycleTime_ + remaining;
        // Fractions carry over between steps. At rate 10, a step of 0.25 adds 2.5: 2 particles
        // spawn and 0.5 stays, so the next such step reaches 3 and spawns 3.
        rateCarry_ += std::max(0.0f, _rateOverTime) * (end - cycleTime_);
        if (rateCarry_ >= 1) {
            const double whole = std::floor(rateCarry_);
            rateCarry_ -= whole;
            // The cap keeps the conversion to long long in range for a huge rate; Spawn then cuts
            // the count to the free room.
            Spawn(static_cast<long long>(std::min(whole, 1e12)), frame);
        }
        // A burst fires when its time falls in [start, end) of this stretch of the cycle, so one at
        // 0 fires as a cycle begins and each fires once per cycle.
        for (const ParticleBurst& burst : _bursts) {
            if (burst.time >= cycleTime_ && burst.time < end) Spawn(burst.count, frame);
        }
        remaining -= end - cycleTime_;
        cycleTime_ = end;
        if (cycleEnds) {
            cycleTime_ = 0;
            // Clearing the flag also ends the loop, so the rest of the step emits nothing.
            if (!_looping) emitting_ = false;
        }
    }
}

void ParticleSystem::Spawn(long long count, const Frame& frame) {
    // Negative when the maximum was lowered below the live count, hence the floor at 0.
    const long long room = std::max(0LL, static_cast<long long>(_maxParticles) - ParticleCount());
    count = std::min(count, room);
    // A start lifetime of 0 is a legal setting that emits nothing.
    if (count <= 0 || !(_startLifetime > 0)) return;
    const bool world = _simulationSpace == ParticleSimulationSpace::World;
    // One size factor for a square under possibly uneven scale: the root of the area scale. Axes
    // (2, 0) and (0, 8) give an area of 16 and a factor of 4.
    const float scale = std::sqrt(std::abs(Cross(frame.xAxis, frame.yAxis)));
    for (long long i = 0; i < count; ++i) {
        Vector2 position, direction;
        if (_shape == ParticleShape::Circle) {
            const Vector2 inside = Random::InsideUnitCircle();
            direction = inside.Normalized();
            // The exact centre has no outward direction, so a random one is drawn; otherwise the
            // particle would start without speed.
            if (direction.SqrMagnitude() == 0) direction = Random::OnUnitCircle();
            position = inside * _radius;
        } else {
            // Across the base from one end (-1) to the other (1), heading away from the apex.
            const float across = Random::Range(-1.0f, 1.0f);
            // The same number sets both place and tilt: with an angle of 25 and a radius of 1,
            // across = 0.5 starts at x = 0.5 and leans 12.5 degrees towards +x.
            const float tilt = across * _angle * Mathf::Deg2Rad;
            position = {across * _radius, 0};
            direction = {std::sin(tilt), std::cos(tilt)};
        }
        Particle particle;
        particle.position = position;
        particle.velocity = direction * _startSpeed;
        particle.lifetime = _startLifetime;
        particle.size = _startSize;
        particle.color = _startColor;
        // World particles take the emitter's placement and scale once, here. Local ones stay in
        // own units and get both when drawn. Velocity is a direction, so the origin is not added
        // to it.
        if (world) {
            particle.position = frame.origin + frame.xAxis * position.x + frame.yAxis * position.y;
            particle.velocity = frame.xAxis * particle.velocity.x + frame.yAxis * particle.velocity.y;
            particle.size *= scale;
        }
        particles_.push_back(particle);
    }
}

Vector2 ParticleSystem::Gravity(const Frame& frame) const {
    if (_gravityModifier == 0) return Vector2::zero;
    // Down the world or screen, (0, -1) around the emitter, seen in the emitter's own space.
    const float det = Cross(frame.xAxis, frame.yAxis);
    if (std::abs(det) < 1e-12f) return Vector2::zero;
    // The inverse of the axes applied to (0, -1), made unit length so that scale does not change
    // the strength in own units. For an emitter turned 90 degrees counter-clockwise, the axes (0,
    // 1) and (-1, 0) give (-1, 0).
    const Vector2 ownDown = Vector2{frame.yAxis.x / det, -frame.xAxis.x / det}.Normalized();
    const Vector2 own = ownDown * (GRAVITY * _gravityModifier);
    if (_simulationSpace == ParticleSimulationSpace::Local) return own;
    // Back through the axes, which brings the scale in: at scale 2 and modifier 1 the pull is
    // 19.62 downwards.
    return frame.xAxis * own.x + frame.yAxis * own.y;
}

void ParticleSystem::DrawInWorld(Renderer& renderer, const Camera& camera) const {
    // inCanvas_ tells which space the stored particles belong to. Until CurrentFrame has noticed a
    // move, neither draw method shows them in the wrong one.
    if (particles_.empty() || inCanvas_) return;
    Output output;
    output.camera = &camera;
    output.pixelsPerUnit = camera.PixelsPerUnit();
    DrawParticles(renderer, WorldFrame(), output);
}

void ParticleSystem::DrawInCanvas(Renderer& renderer, const RenderSystem::CanvasPlacement& placement) const {
    if (particles_.empty() || !inCanvas_) return;
    Output output;
    // pixelsPerUnit stays 1 here, because the placement's axes already lead to screen pixels.
    output.screenHeight = static_cast<float>(renderer.Height());
    DrawParticles(renderer, {placement.origin, placement.xAxis, placement.yAxis}, output);
}

void ParticleSystem::DrawParticles(Renderer& renderer, const Frame& frame, const Output& output) const {
    const Texture* texture = nullptr;
    if (_sprite) {
        texture = renderer.TextureFor(*_sprite);
        if (!texture) return;  // the renderer has said which file it could not read
    }
    const bool local = _simulationSpace == ParticleSimulationSpace::Local;
    // World particles had this factor built into their size by Spawn; applying it again would
    // scale them twice.
    const float spaceScale = local ? std::sqrt(std::abs(Cross(frame.xAxis, frame.yAxis))) : 1.0f;
    // A curve without keys means constant size, so it is not evaluated at all.
    const bool sized = _sizeOverLifetime.Length() > 0;
    const float width = static_cast<float>(renderer.Width()), height = static_cast<float>(renderer.Height());
    for (const Particle& particle : particles_) {
        const float t = particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
        const Color color = particle.color * _colorOverLifetime.Evaluate(t);
        if (color.a <= 0) continue;
        const float growth = sized ? _sizeOverLifetime.Evaluate(t) : 1.0f;
        const float side = particle.size * growth * spaceScale * output.pixelsPerUnit;
        if (!(side > 0)) continue;
        const Vector2 at = local ? frame.origin + frame.xAxis * particle.position.x + frame.yAxis * particle.position.y
                                 : particle.position;
        const Vector2 centre = output.ToPixel(at);
        float w = side, h = side;
        // The longer side keeps the full size: a 200 by 100 texture with side 50 is drawn 50 by
        // 25. The size test also keeps the divisions away from zero.
        if (texture && texture->Width() > 0 && texture->Height() > 0) {
            if (texture->Width() >= texture->Height()) {
                h = side * texture->Height() / texture->Width();
            } else {
                w = side * texture->Width() / texture->Height();
            }
        }
        const float left = centre.x - w / 2, top = centre.y - h / 2;
        // Skips quads wholly outside the target; one that only touches an edge counts as outside.
        if (left >= width || top >= height || left + w <= 0 || top + h <= 0) continue;
        if (texture) {
            const std::array<Vector2, 4> corners{Vector2{left, top}, Vector2{left + w, top}, Vector2{left + w, top + h},
                                                 Vector2{left, top + h}};
            renderer.DrawQuad(texture, corners, {0, 0, 1, 1}, color);
        } else {
            renderer.FillRect({left, top, w, h}, color);
        }
    }
}

void ParticleSystem::CheckAuthoredValues() {
    const auto check = [this](const char* field, float& value, Allowed allowed, float fallback) {
        // Good values pass silently; the field is a reference, so a fallback overwrites the
        // setting itself.
        if (Accepts(allowed, value)) return;
        Log::Warning("'" + Path() + "': ParticleSystem " + field + " is " + Number(value) + " but must be " +
                     Describe(allowed) + "; using " + Number(fallback));
        value = fallback;
    };
    check("_duration", _duration, Allowed::AboveZero, DEFAULT_DURATION);
    check("_startLifetime", _startLifetime, Allowed::FromZero, DEFAULT_START_LIFETIME);
    check("_startSpeed", _startSpeed, Allowed::AnyNumber, DEFAULT_START_SPEED);
    check("_startSize", _startSize, Allowed::FromZero, DEFAULT_START_SIZE);
    check("_gravityModifier", _gravityModifier, Allowed::AnyNumber, 0);
    check("_rateOverTime", _rateOverTime, Allowed::FromZero, DEFAULT_RATE_OVER_TIME);
    check("_angle", _angle, Allowed::HalfAngle, DEFAULT_ANGLE);
    check("_radius", _radius, Allowed::FromZero, DEFAULT_RADIUS);
    if (_maxParticles < 0) {
        Log::Warning("'" + Path() + "': ParticleSystem _maxParticles is " + std::to_string(_maxParticles) +
                     " but must be a whole number from 0 up; using " + std::to_string(DEFAULT_MAX_PARTICLES));
        _maxParticles = DEFAULT_MAX_PARTICLES;
    }
    // Bad bursts are dropped one by one and the rest keep their order. The logged index is the
    // position in the authored list, not in the kept one.
    std::vector<ParticleBurst> kept;
    for (size_t i = 0; i < _bursts.size(); ++i) {
        if (const char* problem = BurstProblem(_bursts[i])) {
            Log::Warning("'" + Path() + "': ParticleSystem _bursts/" + std::to_string(i) + " (time " +
                         Number(_bursts[i].time) + ", count " + std::to_string(_bursts[i].count) + ") is left out: " +
                         problem);
        } else {
            kept.push_back(_bursts[i]);
        }
    }
    _bursts = std::move(kept);
}

// Covers settings only: live particles, the emitting flag and the cycle clock are not visited. The
// field names match those used in the error and warning texts.
void ParticleSystem::Fields(FieldVisitor& visitor) {
    Drawable::Fields(visitor);
    visitor.Field("_duration", _duration);
    visitor.Field("_looping", _looping);
    visitor.Field("_playOnAwake", _playOnAwake);
    visitor.Field("_startLifetime", _startLifetime);
    visitor.Field("_startSpeed", _startSpeed);
    visitor.Field("_startSize", _startSize);
    visitor.Field("_startColor", _startColor);
    visitor.Field("_colorOverLifetime", _colorOverLifetime);
    visitor.Field("_sizeOverLifetime", _sizeOverLifetime);
    visitor.Field("_gravityModifier", _gravityModifier);
    visitor.Field("_maxParticles", _maxParticles);
    visitor.Field("_rateOverTime", _rateOverTime);
    visitor.Field("_bursts", _bursts);
    visitor.Field("_shape", _shape);
    visitor.Field("_angle", _angle);
    visitor.Field("_radius", _radius);
    visitor.Field("_sprite", _sprite);
    visitor.Field("_useUnscaledTime", _useUnscaledTime);
    visitor.Field("_simulationSpace", _simulationSpace);
    visitor.Field("_sortingOrder", _sortingOrder);
}

}  // namespace engine
