# The peer workload on the peer engine: the same level, bodies, script and counts as
# bench/peer/peer_workload_bench.cpp (keep the numbers the same). Prints one line:
#   peer steps=3000 step_us=... ray_hits=... jumps=... trigger_enters=... setup_us=...
extends SceneTree


class Runner extends Node2D:
	const PX = 32.0  # pixels per game unit; the game's y points up, the peer's down
	const SEGMENTS = 8
	const SEGMENT_WIDTH = 28
	const SEGMENT_HEIGHT = 20
	const PLATFORM_ROWS = 4
	const PLATFORM_LENGTH = 8
	const GEMS = 40
	const PICKUPS = 30
	const ENEMIES = 20
	const TWEENS = 200
	const STEPS = 3000

	const LAP_STEPS = 250
	const WALK_START = -11.71875
	const WALK_STEP = 0.1875
	const JUMP_EVERY = 25
	const JUMP_STEPS = 32
	const JUMP_SCALE = 1.0 / 128
	const CHARACTER_SIZE = Vector2(0.75, 1.5)
	const HOVER = 1.0 / 64
	const GROUND_RAY = 0.875

	const ENEMY_STEP = 0.125
	const ENEMY_LEG = 88
	const ENEMY_RAY = 1.0

	const GEM_RADIUS = 0.25
	const GEM_SPEED = 2.0
	const TWEEN_RISE = 1.0

	# Layer bits.
	const TILES = 1
	const CHARACTER = 2
	const PICKUP = 4
	const ENEMY = 8
	const GEM = 16

	var ray_hits = 0
	var jumps = 0
	var trigger_enters = 0
	var step = 0
	var jump = -1
	var character
	var enemies = []
	var space
	var started_usec = 0
	var setup_usec = 0
	var begin_usec = 0

	func at(x, y):
		return Vector2(x * PX, -y * PX)

	func segment_base(s):
		return float(s * SEGMENT_HEIGHT)

	func platform_start(s, r):
		return -10 + (s * 7 + r * 5) % 13

	func platform_top(s, r):
		return segment_base(s) + float(4 * (r + 1) + 1)

	func triangle(t, leg):
		t = t % (2 * leg)
		return t if t <= leg else 2 * leg - t

	# A box in game units: centre and size.
	func box_shape(parent, centre, size):
		var rect = RectangleShape2D.new()
		rect.extents = size * PX / 2
		var shape = CollisionShape2D.new()
		shape.shape = rect
		shape.position = at(centre.x, centre.y) - parent.position
		parent.add_child(shape)

	# The same cells as the game's segment: floor, two walls, four platforms of 8.
	func add_segment(s):
		var body = StaticBody2D.new()
		body.collision_layer = TILES
		body.collision_mask = 0
		add_child(body)
		var base = segment_base(s)
		box_shape(body, Vector2(0, base + 0.5), Vector2(SEGMENT_WIDTH, 1))
		var wall_y = base + 1 + (SEGMENT_HEIGHT - 1) / 2.0
		box_shape(body, Vector2(-SEGMENT_WIDTH / 2 + 0.5, wall_y), Vector2(1, SEGMENT_HEIGHT - 1))
		box_shape(body, Vector2(SEGMENT_WIDTH / 2 - 0.5, wall_y), Vector2(1, SEGMENT_HEIGHT - 1))
		for r in range(PLATFORM_ROWS):
			var start = platform_start(s, r)
			box_shape(body, Vector2(start + PLATFORM_LENGTH / 2.0, base + 4 * (r + 1) + 0.5), Vector2(PLATFORM_LENGTH, 1))

	func kinematic(layer, mask, centre, size):
		var body = KinematicBody2D.new()
		body.collision_layer = layer
		body.collision_mask = mask
		body.position = at(centre.x, centre.y)
		add_child(body)
		box_shape(body, centre, size)
		return body

	func _ready():
		started_usec = OS.get_ticks_usec()
		for s in range(SEGMENTS):
			add_segment(s)
		character = kinematic(CHARACTER, TILES | ENEMY, Vector2(WALK_START, 1 + CHARACTER_SIZE.y / 2 + HOVER), CHARACTER_SIZE)

		for i in range(ENEMIES):
			var s = i % SEGMENTS
			var r = (i * 3 + i / SEGMENTS) % PLATFORM_ROWS
			var left = platform_start(s, r) - 1.46875
			var y = platform_top(s, r) + 0.5 + HOVER
			var body = kinematic(ENEMY, TILES | CHARACTER, Vector2(left, y), Vector2(1, 1))
			enemies.append({"body": body, "left": left, "y": y, "phase": i * 13})

		for i in range(PICKUPS):
			var s = i % SEGMENTS
			var x = -10.25 + float(i * 7 % 21)
			var y = segment_base(s) + (3.5 if i % 2 else 1 + CHARACTER_SIZE.y / 2 + HOVER)
			var area = Area2D.new()
			area.collision_layer = PICKUP
			area.collision_mask = CHARACTER
			area.position = at(x, y)
			add_child(area)
			box_shape(area, Vector2(x, y), Vector2(0.5, 0.5))
			area.connect("body_entered", self, "_on_pickup_entered")

		var material = PhysicsMaterial.new()
		material.friction = 0
		material.bounce = 1
		for i in range(GEMS):
			var s = i % SEGMENTS
			var gem = RigidBody2D.new()
			gem.collision_layer = GEM
			gem.collision_mask = TILES | GEM
			gem.physics_material_override = material
			gem.can_sleep = false
			gem.position = at(-11.5 + float(i * 5 % 22), segment_base(s) + 10.5 + float(i % 3 * 2))
			gem.linear_velocity = Vector2((GEM_SPEED if i % 2 else -GEM_SPEED) * PX, 0)
			var circle = CircleShape2D.new()
			circle.radius = GEM_RADIUS * PX
			var shape = CollisionShape2D.new()
			shape.shape = circle
			gem.add_child(shape)
			add_child(gem)

		# Each decoration bobs up for a second and down for a second, for ever.
		var tween = Tween.new()
		tween.repeat = true
		tween.playback_process_mode = Tween.TWEEN_PROCESS_PHYSICS
		add_child(tween)
		for i in range(TWEENS):
			var decoration = Node2D.new()
			var low = segment_base(i % SEGMENTS) + 2 + float(i % 15)
			decoration.position = at(float(i % 26 - 13), low)
			add_child(decoration)
			tween.interpolate_property(decoration, "position:y", -low * PX, -(low + TWEEN_RISE) * PX, 1.0,
					Tween.TRANS_SINE, Tween.EASE_IN_OUT)
			tween.interpolate_property(decoration, "position:y", -(low + TWEEN_RISE) * PX, -low * PX, 1.0,
					Tween.TRANS_SINE, Tween.EASE_IN_OUT, 1.0)
		tween.start()
		space = get_world_2d().direct_space_state
		setup_usec = OS.get_ticks_usec() - started_usec

	func _on_pickup_entered(_body):
		trigger_enters += 1

	func ray(origin, length):
		var from = at(origin.x, origin.y)
		var hit = space.intersect_ray(from, from + Vector2(0, length * PX), [], TILES)
		return not hit.empty()

	func walk():
		var position_now = character.position
		var grounded = ray(Vector2(position_now.x / PX, -position_now.y / PX), GROUND_RAY)
		if grounded:
			ray_hits += 1
		if jump < 0 and step % JUMP_EVERY == 0 and grounded:
			jump = 0
			jumps += 1
		var rise = 0.0
		if jump >= 0:
			jump += 1
			rise = float(jump * (JUMP_STEPS - jump)) * JUMP_SCALE
			if jump >= JUMP_STEPS:
				jump = -1
		var segment = (step / LAP_STEPS) % SEGMENTS
		var x = WALK_START + WALK_STEP * float(triangle(step, LAP_STEPS / 2))
		var y = segment_base(segment) + 1 + CHARACTER_SIZE.y / 2 + HOVER + rise
		character.position = at(x, y)

	func patrol(enemy):
		var t = step + enemy.phase
		var dir = 1.0 if t % (2 * ENEMY_LEG) < ENEMY_LEG else -1.0
		var x = enemy.left + ENEMY_STEP * float(triangle(t, ENEMY_LEG))
		if ray(Vector2(x + dir * 0.5, enemy.y), ENEMY_RAY):
			ray_hits += 1
		enemy.body.position = at(x, enemy.y)

	func _physics_process(_delta):
		if step == 0:
			begin_usec = OS.get_ticks_usec()
		if step == STEPS:
			var elapsed = OS.get_ticks_usec() - begin_usec
			print("peer steps=%d step_us=%.2f ray_hits=%d jumps=%d trigger_enters=%d setup_us=%d" % [
					STEPS, float(elapsed) / STEPS, ray_hits, jumps, trigger_enters, setup_usec])
			get_tree().quit()
			return
		walk()
		for enemy in enemies:
			patrol(enemy)
		step += 1


func _initialize():
	get_root().add_child(Runner.new())
