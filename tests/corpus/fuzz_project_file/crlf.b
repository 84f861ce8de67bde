# written on Windows
[file]
motor.y7
