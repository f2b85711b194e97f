#pragma once
// A particle emitter: emits in Update on game time (real time with useUnscaledTime), draws among
// the world's sprites by sorting order, or inside a UI canvas in the canvas's hierarchy order (over
// the elements before it). Random draws come from engine::Random, so a fixed seed repeats a run.
// While it emits or any particle lives it notes motion (World::NoteMotion) every frame.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector2.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleBurst.h"
#include "engine/particles/ParticleShape.h"
#include "engine/particles/ParticleSimulationSpace.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class Sprite;

// Each cycle of duration seconds emits rateOverTime particles a second plus each burst once; a
// looping system then starts the next cycle, another stops emitting. A particle lives
// startLifetime seconds: it leaves its shape (ParticleShape) at startSpeed, is pulled towards the
// bottom of the world or screen at GRAVITY * gravityModifier, and is drawn as an upright square of
// startSize (its sprite, if it has one, keeps its aspect with its longer side that size) in
// startColor times colorOverLifetime, its size times sizeOverLifetime when that curve has keys,
// both curves read at age / lifetime. At most maxParticles live at once; more are not emitted.
//
// Lengths, speeds and gravity are in the emitter's own units: world units through its transform
// (scale included) in the world, canvas units through its rectangle inside a canvas (so values
// there are in reference pixels). The cone points along the emitter's own +y, so the transform's
// rotation (degrees, counter-clockwise) turns it. A system that moves into or out of a canvas
// drops its live particles. Disabling it stops it and removes its particles; enabling it plays it
// again from the start when playOnAwake is set.
class ParticleSystem : public RenderSystem::Drawable {
public:
    // Units per second squared at a gravity modifier of 1.
    static constexpr float GRAVITY = 9.81f;
    static constexpr float DEFAULT_DURATION = 5.0f;
    static constexpr float DEFAULT_START_LIFETIME = 5.0f;
    static constexpr float DEFAULT_START_SPEED = 5.0f;
    static constexpr float DEFAULT_START_SIZE = 1.0f;
    static constexpr int DEFAULT_MAX_PARTICLES = 1000;
    static constexpr float DEFAULT_RATE_OVER_TIME = 10.0f;
    static constexpr float DEFAULT_ANGLE = 25.0f;
    static constexpr float DEFAULT_RADIUS = 1.0f;
    // A step covering more cycles than this (a stall of the real clock) emits for this many and
    // skips the rest, so that a long pause costs no more than a few cycles of work.
    static constexpr int MAX_CYCLES_PER_STEP = 8;

    // Starts emitting at the start of a cycle; nothing when already emitting.
    void Play();
    // Stops emitting; live particles live out their lifetime. The next Play starts a new cycle.
    void Stop();
    // Removes the live particles; emitting goes on.
    void Clear();
    // Emits count particles now, playing or not, up to maxParticles. ArgumentError when negative.
    void Emit(int count);
    // From Play to Stop, or to the end of the first cycle when not looping.
    bool IsPlaying() const { return emitting_; }
    // While any particle lives.
    bool IsAlive() const { return !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Oldest first, in the simulation space (see ParticleSimulationSpace).
    const std::vector<Particle>& Particles() const { return particles_; }

    // The setters of numbers throw ArgumentError for a value the field cannot take (the check an
    // authored value gets when the system wakes, where it is replaced by the default and logged).
    float Duration() const { return _duration; }
    void SetDuration(float seconds);
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    float StartLifetime() const { return _startLifetime; }
    // Applies to particles emitted from now on, as do the other start values.
    void SetStartLifetime(float seconds);
    float StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(float unitsPerSecond);
    float StartSize() const { return _startSize; }
    void SetStartSize(float units);
    const Color& StartColor() const { return _startColor; }
    void SetStartColor(const Color& color) { _startColor = color; }
    const Gradient& ColorOverLifetime() const { return _colorOverLifetime; }
    void SetColorOverLifetime(const Gradient& gradient) { _colorOverLifetime = gradient; }
    const AnimationCurve& SizeOverLifetime() const { return _sizeOverLifetime; }
    void SetSizeOverLifetime(const AnimationCurve& curve) { _sizeOverLifetime = curve; }
    float GravityModifier() const { return _gravityModifier; }
    void SetGravityModifier(float modifier);
    int MaxParticles() const { return _maxParticles; }
    // Lowering it below the live count keeps those particles; no more are emitted until below.
    void SetMaxParticles(int count);
    float RateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float particlesPerSecond);
    const std::vector<ParticleBurst>& Bursts() const { return _bursts; }
    void SetBursts(std::vector<ParticleBurst> bursts);
    ParticleShape Shape() const { return _shape; }
    void SetShape(ParticleShape shape) { _shape = shape; }
    // The cone's half-angle, 0..180 degrees.
    float Angle() const { return _angle; }
    void SetAngle(float degrees);
    float Radius() const { return _radius; }
    void SetRadius(float units);
    Sprite* GetSprite() const { return _sprite; }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    bool UseUnscaledTime() const { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { _useUnscaledTime = unscaled; }
    ParticleSimulationSpace SimulationSpace() const { return _simulationSpace; }
    // A change drops the live particles.
    void SetSimulationSpace(ParticleSimulationSpace space);
    int SortingOrder() const override { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    void DrawInWorld(Renderer& renderer, const Camera& camera) const override;
    void DrawInCanvas(Renderer& renderer, const RenderSystem::CanvasPlacement& placement) const override;

    void Fields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The emitter's own space in the space around it: p maps to origin + p.x * xAxis + p.y * yAxis.
    struct Frame {
        Vector2 origin;
        Vector2 xAxis{1, 0};
        Vector2 yAxis{0, 1};
    };
    struct Output;

    // The emitter's frame now; drops the live particles when it moved into or out of a canvas.
    Frame CurrentFrame();
    Frame WorldFrame() const;
    void Simulate(float seconds);
    void AdvanceEmission(double seconds, const Frame& frame);
    void Spawn(long long count, const Frame& frame);
    Vector2 Gravity(const Frame& frame) const;
    void DrawParticles(Renderer& renderer, const Frame& frame, const Output& output) const;
    void CheckAuthoredValues();

    float _duration = DEFAULT_DURATION;
    bool _looping = true;
    bool _playOnAwake = true;
    float _startLifetime = DEFAULT_START_LIFETIME;
    float _startSpeed = DEFAULT_START_SPEED;
    float _startSize = DEFAULT_START_SIZE;
    Color _startColor = Color::white;
    Gradient _colorOverLifetime;
    AnimationCurve _sizeOverLifetime;
    float _gravityModifier = 0;
    int _maxParticles = DEFAULT_MAX_PARTICLES;
    float _rateOverTime = DEFAULT_RATE_OVER_TIME;
    std::vector<ParticleBurst> _bursts;
    ParticleShape _shape = ParticleShape::Cone;
    float _angle = DEFAULT_ANGLE;
    float _radius = DEFAULT_RADIUS;
    Sprite* _sprite = nullptr;
    bool _useUnscaledTime = false;
    ParticleSimulationSpace _simulationSpace = ParticleSimulationSpace::Local;
    int _sortingOrder = 0;

    std::vector<Particle> particles_;
    bool emitting_ = false;
    double cycleTime_ = 0;   // seconds into the current cycle
    double rateCarry_ = 0;   // the part of a particle the rate has owed since the last one
    bool inCanvas_ = false;  // where particles_ live: screen pixels inside a canvas, else the world
};

}  // namespace engine
