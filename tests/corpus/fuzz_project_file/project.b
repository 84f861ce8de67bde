# a project
[path]
lib
[file]
motor.y7
pump.Y7
[path]
std
